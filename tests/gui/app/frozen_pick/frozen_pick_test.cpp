// The pipette where the screen cannot be read live (Wayland): a pick asks the portal (a fake on a
// private session bus) for one screenshot and runs over it in full-screen windows of our own; the
// picked color is the screenshot's pixel. Escape leaves the color as it was; a screenshot the
// desktop refuses (or one that cannot be read) hands the pick to the portal's PickColor.
#include "app/convert_image_page.h"
#include "app/frozen_screen.h"
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/pipette.h"
#include "app/select_color_page.h"
#include "controls/magnifier.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "platform/portal/screenshot_portal.h"
#include "support/fake_platform.h"
#include "support/fake_portal_bus.h"
#include "support/find_child.h"
#include "system/global_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace huebench;

namespace {

BgrColor At(int x, int y)
{
    return MakeBgrColor(std::uint8_t(x), std::uint8_t(y), 0x40);
}

constexpr BgrColor kStartColor = 0xB580ED;  // #ED80B5, the page's color at first start

TFrozenScreenWindow* FrozenWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frozen = qobject_cast<TFrozenScreenWindow*>(w); frozen && frozen->isVisible())
            return frozen;
    return nullptr;
}

void Move(QWidget* w, const QPointF& local)
{
    QMouseEvent move(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

}  // namespace

class FrozenPickTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;
    std::unique_ptr<TPrivateSessionBus> bus;
    std::unique_ptr<TScreenshotPortal> portal;
    TFakePortal* fake = nullptr;
    QRect desktop;

    static TSelectColorPage& Page(TForm_Main& f) { return *f.SelectColorPage(); }
    static TMyButton* DragButton(TForm_Main& f) { return Child<TMyButton>(&f, "Button_Drag"); }
    static QString Fields(TForm_Main& f)
    {
        QStringList v;
        for (const char* n : {"Edit_H", "Edit_S", "Edit_V", "Edit_R", "Edit_G", "Edit_B"})
            v << Child<QLineEdit>(&f, n)->text();
        return v.join(QLatin1Char(','));
    }

    // A screenshot of the whole desktop whose pixels tell where they are.
    QString WriteScreenshot(int w, int h)
    {
        QImage shot(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shot.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x40));
        const QString path = dir->filePath(QStringLiteral("Screenshot.png"));
        shot.save(path);
        return path;
    }

    void AnswerScreenshotWith(const QString& path)
    {
        fake->Screenshot = {0, {{QStringLiteral("uri"), QUrl::fromLocalFile(path).toString()}}};
    }

    // Presses "PICK COLOR" (and lets go of it at once) and waits for the frozen screen.
    TFrozenScreenWindow* StartPick(TForm_Main& f)
    {
        QTest::mousePress(DragButton(f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseRelease(DragButton(f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QDeadlineTimer deadline(10000);
        while (!FrozenWindow() && !deadline.hasExpired())
            QTest::qWait(20);
        return FrozenWindow();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = FakePlatformIn(*dir);
        bus = std::make_unique<TPrivateSessionBus>();
        QVERIFY2(bus->Start(), "dbus-daemon is needed (scripts/setup installs it)");
        fake = bus->Serve();
        QVERIFY(fake);
        portal = std::make_unique<TScreenshotPortal>(bus->Client());
        platform.portal = portal.get();
        platform.keysUnavailable = QStringLiteral("Not available on Wayland.");
        desktop = TFrozenScreen::VirtualDesktop();
        QVERIFY(!desktop.isEmpty());
        AnswerScreenshotWith(WriteScreenshot(desktop.width(), desktop.height()));
    }

    void cleanup()
    {
        portal.reset();
        bus.reset();
    }

    void PickOverTheFrozenScreenTakesItsPixel()
    {
        TForm_Main f(platform);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TPipette& pipette = Page(f).Pipette();
        TFrozenScreenWindow* frozen = StartPick(f);
        QVERIFY(frozen);
        QCOMPARE(fake->Calls, QStringList{QStringLiteral("Screenshot")});
        QCOMPARE(fake->LastOptions.value(QStringLiteral("interactive")).toBool(), false);
        // The button's own release did not end the pick: it runs on over the frozen screen.
        QVERIFY(pipette.IsPicking());
        QCOMPARE(frozen->geometry(), desktop);
        // The window shows the screenshot pixel for pixel.
        const QImage shown = frozen->grab().toImage();
        QCOMPARE(shown.size(), desktop.size());
        QCOMPARE(shown.pixel(123, 45) & 0xFFFFFFu, 0x7B2D40u);

        // Moves show the frozen pixel under the pointer, with the magnifier inside the frozen window.
        Move(frozen, QPointF(100.5, 60.25));
        QCOMPARE(Page(f).CurrentColor(), At(100, 60));
        QCOMPARE(Fields(f).section(QLatin1Char(','), 3), QStringLiteral("100,60,64"));
        TMagnifier* magnifier = pipette.Magnifier();
        QVERIFY(magnifier && magnifier->isVisible());
        QCOMPARE(magnifier->parentWidget(), frozen);
        const int n = MagnifierPixelCount(magnifier->Zoom());
        QCOMPARE(magnifier->Picture().Pixel(n / 2 * magnifier->Zoom() + 2, n / 2 * magnifier->Zoom() + 2),
                 ToColor32(At(100, 60)));
        QVERIFY(!magnifier->geometry().contains(QPoint(100, 60)));

        // The arrow keys move the pick by one device pixel.
        QTest::keyClick(frozen, Qt::Key_Right);
        QCOMPARE(pipette.PickedDevicePixel(), QPoint(101, 60));
        QCOMPARE(Page(f).CurrentColor(), At(101, 60));

        // The release picks where it happens, over the picture of our own window too.
        const QPoint release = f.geometry().topLeft() + QPoint(20, 30);
        QVERIFY(desktop.contains(release));
        QTest::mouseRelease(frozen, Qt::LeftButton, Qt::NoModifier, release);
        QVERIFY(!pipette.IsPicking());
        const BgrColor picked = At(release.x(), release.y());
        QCOMPARE(Page(f).CurrentColor(), picked);
        QCOMPARE(Page(f).ColorDrawer().GetColor(), ToColor32(picked));
        QCOMPARE(f.TabStrip()->ActiveTabIndex(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QTRY_VERIFY(!FrozenWindow());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFrozenScreenWindow*>(w));
        QCOMPARE(fake->Calls, QStringList{QStringLiteral("Screenshot")});
        // The desktop's file stays where it put it.
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Screenshot.png"))));
    }

    void EscapeLeavesTheColorAsItWas()
    {
        TForm_Main f(platform);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        bool presented = false;
        QObject::connect(&f.ConvertImagePage()->Editor(), &TImageEditor::ImageReplaced, [&] { presented = true; });
        const QString fields = Fields(f);

        TFrozenScreenWindow* frozen = StartPick(f);
        QVERIFY(frozen);
        Move(frozen, QPointF(10, 20));
        QCOMPARE(Page(f).CurrentColor(), At(10, 20));
        QTest::keyClick(frozen, Qt::Key_Escape);
        QVERIFY(!Page(f).Pipette().IsPicking());
        QVERIFY(Page(f).Pipette().PickCancelled());
        QCOMPARE(Page(f).CurrentColor(), kStartColor);
        QCOMPARE(Fields(f), fields);
        QTRY_VERIFY(!FrozenWindow());

        // Escape before the screenshot has come: the screenshot goes nowhere, not to the editor.
        QTest::mousePress(DragButton(f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(Page(f).Pipette().WaitingForFrozenScreen());
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!Page(f).Pipette().IsPicking());
        QTRY_COMPARE(fake->Calls.size(), 2);
        QTRY_VERIFY(!portal->Busy());
        QTest::qWait(100);
        QVERIFY(!FrozenWindow());
        QVERIFY(!presented);
        QCOMPARE(Page(f).CurrentColor(), kStartColor);
    }

    void PickCommandRunsOverTheScreenAsItIs()
    {
        TForm_Main f(platform);
        QVERIFY(!f.isVisible());
        f.RunInstanceCommand(TInstanceCommand::Pick);
        QTRY_VERIFY(FrozenWindow());
        // The window was not brought up over the screen first.
        QVERIFY(!f.isVisible());
        QTest::mouseRelease(FrozenWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QCOMPARE(Page(f).CurrentColor(), At(30, 40));
        QVERIFY(f.isVisible());
        QCOMPARE(f.TabStrip()->ActiveTabIndex(), 0);
    }

    void WithoutAScreenshotThePortalPicks()
    {
        const QString junk = dir->filePath(QStringLiteral("junk.png"));
        {
            QFile out(junk);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("not an image");
        }
        const struct {
            const char* Name;
            TFakePortal::TAnswer Screenshot;
        } cases[] = {
            {"refused", {2, {}}},
            {"cancelled", {1, {}}},
            {"unreadable file", {0, {{QStringLiteral("uri"), QUrl::fromLocalFile(junk).toString()}}}},
        };
        for (const auto& c : cases) {
            fake->Calls.clear();
            fake->Screenshot = c.Screenshot;
            fake->PickAsStruct = true;  // (ddd), as portals send it
            fake->Pick = {0, {{QStringLiteral("color"), QVariantList{0.0, 0.5, 1.0}}}};
            // Each case starts from the default color, not the one the last case's window kept.
            for (const QString& ini : QDir(dir->path()).entryList({QStringLiteral("*.ini")}, QDir::Files))
                QFile::remove(dir->filePath(ini));
            TForm_Main f(platform);
            f.show();
            QStringList messages;
            f.MessageDialogExec = [&](TMessageDialog& d) {
                messages << d.MessageLabel()->text();
                return QMessageBox::Ok;
            };
            QTest::mousePress(DragButton(f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
            QTRY_COMPARE_WITH_TIMEOUT(Page(f).CurrentColor(), MakeBgrColor(0, 128, 255), 10000);
            QCOMPARE(fake->Calls, (QStringList{QStringLiteral("Screenshot"), QStringLiteral("PickColor")}));
            QVERIFY2(!Page(f).Pipette().IsPicking(), c.Name);
            QVERIFY2(!FrozenWindow(), c.Name);
            QVERIFY2(messages.isEmpty(), c.Name);
            QVERIFY(!QApplication::overrideCursor());
        }

        // A desktop without the screenshot portal at all: one message, the color unchanged.
        fake->Calls.clear();
        fake->WithInterface = false;
        for (const QString& ini : QDir(dir->path()).entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::remove(dir->filePath(ini));
        TForm_Main f(platform);
        QStringList messages;
        f.MessageDialogExec = [&](TMessageDialog& d) {
            messages << d.MessageLabel()->text();
            return QMessageBox::Ok;
        };
        QTest::mousePress(DragButton(f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QVERIFY(messages[0].contains(QLatin1String("portal")));
        QTest::qWait(100);
        QCOMPARE(messages.size(), 1);
        QVERIFY(!Page(f).Pipette().IsPicking());
        QCOMPARE(Page(f).CurrentColor(), kStartColor);
    }
};

QTEST_MAIN(FrozenPickTest)
#include "frozen_pick_test.moc"
