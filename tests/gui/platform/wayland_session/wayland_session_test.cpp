// The main window in a Wayland session: the global-key options shown disabled with the reason and
// the hook never installed, the commands of a desktop shortcut going to the portal, and the
// portal's answers arriving as an X11 capture would (or as one quiet line, or as one message).
#include "app/convert_image_page.h"
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "controls/my_tabs.h"
#include "l10n/resource_strings.h"
#include "platform/portal/screenshot_portal.h"
#include "support/fake_platform.h"
#include "support/find_child.h"
#include "system/global_keys.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

class WaylandSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;
    // A portal on no bus: every request it sends ends as "unavailable".
    std::unique_ptr<TScreenshotPortal> portal;

    QByteArray SettingsText()
    {
        QFile f(dir->filePath(QStringLiteral("huebench.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = FakePlatformIn(*dir);
        portal = std::make_unique<TScreenshotPortal>(QDBusConnection(QStringLiteral("no-bus")));
        platform.portal = portal.get();
        platform.keysUnavailable = QStringLiteral("Not available on Wayland.");
        QFile f(dir->filePath(QStringLiteral("huebench.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nHandleCopyColor=1\nHandlePrintScreen=1\n");
    }

    void globalKeyOptionsAreDisabledWithTheReason()
    {
        const QByteArray before = SettingsText();
        TForm_Main form(platform);
        for (const char* name :
             {"CheckBox_HandleCopyColor", "CheckBox_HandlePrintScreen", "CheckBox_CaptureAlpha"})
            QVERIFY2(!Child<QCheckBox>(&form, name)->isEnabled(), name);
        // The stored choice is shown and kept for an X11 session, but no hook runs.
        QVERIFY(Child<QCheckBox>(&form, "CheckBox_HandlePrintScreen")->isChecked());
        QVERIFY(!platform.keys.Running);
        QVERIFY(!form.GlobalKeyHook()->HookInstalled());
        auto* reason = Child<QLabel>(&form, "Label_GlobalKeysUnavailable");
        QCOMPARE(reason->text(), ResourceString("main.str_globalkeysunavailable"));
        QVERIFY(reason->text().contains(QStringLiteral("huebench --capture screen")));
        QVERIFY(reason->y() > Child<QCheckBox>(&form, "CheckBox_CaptureAlpha")->geometry().bottom());
        QVERIFY(reason->geometry().right() < 625);  // wrapped within the window's width
        QCOMPARE(SettingsText(), before);
    }

    void onX11TheOptionsStayAndNoReasonIsShown()
    {
        platform.keysUnavailable.clear();
        platform.portal = nullptr;
        TForm_Main form(platform);
        QVERIFY(Child<QCheckBox>(&form, "CheckBox_HandlePrintScreen")->isEnabled());
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("Label_GlobalKeysUnavailable")) == nullptr);
        QVERIFY(platform.keys.Running);
    }

    void portalScreenshotComesToTheEditor()
    {
        TForm_Main form(platform);
        TBitmap32 presented;
        TImageEditor& editor = form.ConvertImagePage()->Editor();
        QObject::connect(&editor, &TImageEditor::ImageReplaced, [&] { presented = editor.Document().Bitmap(); });
        QImage shot(40, 30, QImage::Format_RGB32);
        shot.fill(QColor(0x12, 0x34, 0x56));
        const QString path = dir->filePath(QStringLiteral("Screenshot.png"));
        QVERIFY(shot.save(path));
        TPortalResult r;
        r.Status = TPortalStatus::Success;
        r.FilePath = path;
        emit portal->Finished(r, false);
        QTRY_VERIFY(!presented.Empty());
        QCOMPARE(presented.Width(), 40);
        QCOMPARE(presented.Height(), 30);
        QCOMPARE(presented.Pixel(5, 5) & 0xFFFFFFu, 0x123456u);
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QVERIFY(QFile::exists(path));  // the desktop's file is left where it is
    }

    void portalAnswersOtherThanAnImage()
    {
        TForm_Main form(platform);
        QStringList messages;
        form.MessageDialogExec = [&](TMessageDialog& d) {
            messages << d.MessageLabel()->text();
            return QMessageBox::Ok;
        };
        bool presented = false;
        QObject::connect(&form.ConvertImagePage()->Editor(), &TImageEditor::ImageReplaced, [&] { presented = true; });

        // Cancel and refusal: quiet, nothing changes.
        for (TPortalStatus status : {TPortalStatus::Cancelled, TPortalStatus::Refused}) {
            TPortalResult r;
            r.Status = status;
            r.Message = QStringLiteral("no");
            emit portal->Finished(r, false);
        }
        QTest::qWait(150);
        QVERIFY(messages.isEmpty());
        QVERIFY(!presented);

        // A file that is no image: the editor's one message, the image untouched.
        const QString junk = dir->filePath(QStringLiteral("junk.png"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("junk");
        f.close();
        TPortalResult bad;
        bad.Status = TPortalStatus::Success;
        bad.FilePath = junk;
        emit portal->Finished(bad, false);
        QTRY_COMPARE(messages, QStringList{QStringLiteral("Cannot open image.")});

        // No portal on this desktop: the command says so once.
        messages.clear();
        form.RunInstanceCommand(TInstanceCommand::CaptureScreen);
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QLatin1String("portal")));
        QTest::qWait(100);
        QCOMPARE(messages.size(), 1);
        QVERIFY(!presented);
    }

    void portalPickShowsTheColor()
    {
        TForm_Main form(platform);
        form.TabStrip()->SetActiveTabIndex(2);
        TPortalResult r;
        r.Status = TPortalStatus::Success;
        r.Color = MakeBgrColor(0x12, 0x34, 0x56);
        emit portal->Finished(r, true);
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 0);
        QCOMPARE(Child<QLineEdit>(&form, "Edit_R")->text(), QStringLiteral("18"));
        QCOMPARE(Child<QLineEdit>(&form, "Edit_G")->text(), QStringLiteral("52"));
        QCOMPARE(Child<QLineEdit>(&form, "Edit_B")->text(), QStringLiteral("86"));
    }
};

QTEST_MAIN(WaylandSessionTest)
#include "wayland_session_test.moc"
