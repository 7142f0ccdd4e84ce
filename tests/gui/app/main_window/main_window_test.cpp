/*
 * Runs the main window against a fake platform and checks what a user would meet: start-up, stored
 * settings, tray, exit, toolbar, picking and dialogs. A typical case first changes the platform or
 * writes the ini file, then builds the window, because the window takes both in while it is
 * constructed. It then works the controls and compares widgets, the ini file or the platform's
 * counters. Cases that may raise a question set MessageDialogExec beforehand, so the answer comes
 * from the test and no modal loop blocks it. Functions ending in _data supply the rows for the
 * case of the same name.
 */
#include "app/convert_image_page.h"
#include "app/edit_page_widgets.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/pipette.h"
#include "app/select_color_page.h"
#include "app/session_end.h"
#include "app/settings_page.h"
#include "controls/my_button.h"
#include "settings/qt/settings_model.h"
#include "controls/my_tabs.h"
#include "platform/autostart.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

using namespace huebench;

namespace {

// A main window whose image editor holds an unsaved screenshot.
class TModifiedForm : public TForm_Main {
public:
    // The image is put in during construction, so a test has the unsaved state from its first line
    // without going through a capture.
    explicit TModifiedForm(TPlatform& platform) : TForm_Main(platform)
    {
        // Goes through the editor's own NewImage, the way other cases open images. A size of 2 x 2
        // is enough because only the unsaved state matters here.
        ConvertImagePage()->Editor().NewImage(TDiscardReason::Screenshot, TNewImage{TBitmap32(2, 2), false, {}, true});
    }
};

// A missing file and an empty one both give an empty array. Cases that must prove a file was not
// created therefore ask QFile::exists instead.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The form may be const although callers go on to tick the box: the constness covers the lookup,
// not the control it returns.
QCheckBox* Box(const TForm_Main& form, const char* name)
{
    return Child<QCheckBox>(&form, name);
}

QLabel* Label(const TForm_Main& form, const char* name)
{
    return Child<QLabel>(&form, name);
}

TMyButton* Button(const TForm_Main& form, const char* name)
{
    return Child<TMyButton>(&form, name);
}

// Must return void, because QVERIFY leaves the function with a plain return when a check fails.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failure here leaves only this helper. The calling case runs on, but is already recorded as
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when f goes out of scope, so a window built right after the
    // call reads the complete text.
    f.write(bytes);
}

}  // namespace

// Qt Test runs the private slots as cases, with init() before each case and again before each data
// row. The windows are locals of the cases, so they are destroyed before init() replaces the
// folder and the platform they worked with.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A member, so that it outlives every window built on it and its records, such as
    // autoStartWrites and openedUrls, can be read after the window has acted.
    TFakePlatform platform;
    // Where settings land as long as no installed.dat lies in the folder;
    // InstalledMarkerUsesPerUserStore covers the other place.
    QString iniPath;

private slots:
    // Gives each run an empty folder and an unchanged platform, so cases do not depend on the
    // order they run in.
    void init()
    {
        // Replacing the pointer deletes the previous folder with its ini file, so no setting leaks
        // into the next case.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Overwrites the whole object, which also undoes a tray, dpi, monitor list or argument
        // list set by the case before.
        platform = FakePlatformIn(*dir);
        iniPath = dir->filePath(QStringLiteral("huebench.ini"));
    }

    void TitleAndObjectName()
    {
        TForm_Main form(platform);
        QCOMPARE(form.windowTitle(), QStringLiteral("Huebench"));
        // The object name is the first part of the dotted names in translation files, so changing
        // it would cut off every translated text.
        QCOMPARE(form.objectName(), QStringLiteral("Form_Main"));
        QCOMPARE(form.minimumSize(), QSize(625, 330));
        // The start size equals the minimum size. Expected positions in other cases, such as 1920
        // - 625, rest on it.
        QCOMPARE(form.size(), QSize(625, 330));
    }

    // A fresh store gives the defaults, and loading them (which ticks boxes) writes nothing.
    void FreshStartDefaultsWriteNothing()
    {
        TForm_Main form(platform);
        // Loading is over when the constructor returns, so the checks below read final values
        // without running the event loop.
        QVERIFY(!form.LoadingSettings());
        QVERIFY(!Box(form, "CheckBox_AutoStartup")->isChecked());
        QVERIFY(!Box(form, "CheckBox_StayOnTop")->isChecked());
        QVERIFY(Box(form, "CheckBox_ColorInUpperCase")->isChecked());
        QVERIFY(Box(form, "CheckBox_BestFit")->isChecked());
        QVERIFY(Box(form, "CheckBox_HandleCopyColor")->isChecked());
        QVERIFY(Box(form, "CheckBox_HandlePrintScreen")->isChecked());
        QVERIFY(Box(form, "CheckBox_CaptureAlpha")->isChecked());
        // Enabled because handling PrintScreen is on by default; with that off, the box is
        // disabled whatever its own value.
        QVERIFY(Box(form, "CheckBox_CaptureAlpha")->isEnabled());
        // The model is a named child of the window, so a test can reach the very object that the
        // boxes are tied to.
        const auto* model = form.findChild<TSettingsModel*>(QStringLiteral("Settings"));
        QVERIFY(model);
        // Read from the model as well, since a box could show a tick while the model held
        // something else.
        QVERIFY(model->Get(settings::HandleCopyColor) && model->Get(settings::HandlePrintScreen) &&
                model->Get(settings::CaptureAlpha));
        QCOMPARE(form.SelectColorPage()->SelectedNotation(), 0);
        QCOMPARE(form.SelectColorPage()->AlphaText(), QStringLiteral("1"));
        QCOMPARE(form.SelectColorPage()->CurrentColor(), BgrColor(0xB580ED));
        QCOMPARE(form.SelectColorPage()->StoredColor(), BgrColor(0x9E69D6));
        QCOMPARE(form.ConvertImagePage()->SaveFormat(), 1);
        QCOMPARE(form.ConvertImagePage()->JpegQuality(), 90);
        QCOMPARE(form.ConvertImagePage()->JpegProgressive(), 0);
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
        // Centred on its monitor.
        QCOMPARE(form.pos(), QPoint((1920 - form.width()) / 2, (1080 - form.height()) / 2));
        // Also not once a color would count as kept: nothing was chosen.
        QTest::qWait(TSelectColorPage::kDwellMilliseconds + 300);
        // The wait ran 300 ms past the dwell time, so a color saved by a delayed step would be in
        // the file by now. Existence is tested because reading could not tell an empty file from
        // none.
        QVERIFY(!QFile::exists(iniPath));
        // Nothing was kept as history, so there is nothing to clear.
        QVERIFY(form.SelectColorPage()->findChild<QWidget*>(QStringLiteral("Button_ClearHistory"))->isEnabled() == false);
        // The autostart entry lives outside the ini file, so an unwanted write to it has to be
        // counted separately.
        QCOMPARE(platform.autoStartWrites, 0);
    }

    void StoredSettingsAppliedNotWrittenBack()
    {
        // Apart from CaptureAlpha, the switches and numbers differ from the defaults checked in
        // FreshStartDefaultsWriteNothing (quality 75 instead of 90, alpha 0.5 instead of 1), so a
        // window that ignored the file would fail.
        const QByteArray stored =
            "[Settings]\r\nStayOnTop=1\r\nColorInUpperCase=0\r\nHandlePrintScreen=0\r\n"
            "CaptureAlpha=1\r\nLanguage=huebench.xx.lang\r\n[Color]\r\nValue=255\r\nAlpha=0.5\r\n"
            "[SaveImage]\r\nJPEGQuality=75\r\nJPEGProgressive=1\r\n";
        WriteAll(iniPath, stored);
        {
            TForm_Main form(platform);
            QVERIFY(Box(form, "CheckBox_StayOnTop")->isChecked());
            // The box and the window flag are separate states; a tick that did not reach the
            // window would show here.
            QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!Box(form, "CheckBox_ColorInUpperCase")->isChecked());
            QVERIFY(!Box(form, "CheckBox_HandlePrintScreen")->isChecked());
            // Stored true, but the box stays disabled while PrintScreen is not handled.
            QVERIFY(Box(form, "CheckBox_CaptureAlpha")->isChecked());
            QVERIFY(!Box(form, "CheckBox_CaptureAlpha")->isEnabled());
            QCOMPARE(form.SelectColorPage()->CurrentColor(), BgrColor(255));
            QCOMPARE(form.SelectColorPage()->AlphaText(), QStringLiteral("0.5"));
            QCOMPARE(form.ConvertImagePage()->JpegQuality(), 75);
            QCOMPARE(form.ConvertImagePage()->JpegProgressive(), 1);
            // A named translation that does not exist falls back to English.
            QCOMPARE(form.LanguageFile(), QStringLiteral("huebench.en.lang"));
            // Compared byte for byte, so even the unknown language name must stay in the file.
            // This happens while the window still exists, because the position is written when it
            // is destroyed.
            QCOMPARE(ReadAll(iniPath), stored);
        }
    }

    void StoredPositionIsClamped_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        // Two monitors side by side: the virtual desktop runs from x -1280 to 1920.
        QTest::newRow("inside") << 100 << 200 << QPoint(100, 200);
        // A negative coordinate is valid when a monitor lies left of the primary one, so clamping
        // to zero would be wrong here.
        QTest::newRow("on the left monitor") << -1000 << 10 << QPoint(-1000, 10);
        // The whole window has to fit: with a width of 625, the largest left position is 1920 -
        // 625 = 1295, so 5000 becomes 1295.
        QTest::newRow("beyond the right edge") << 5000 << 100 << QPoint(1920 - 625, 100);
        // The lower limit is the left end of the virtual desktop, -1280, not 0.
        QTest::newRow("beyond the left edge") << -3000 << 100 << QPoint(-1280, 100);
        // The same rule downwards: 1080 - 330 = 750, so 2000 becomes 750.
        QTest::newRow("beyond the bottom edge") << 100 << 2000 << QPoint(100, 1080 - 330);
        // No monitor reaches above 0 in this arrangement, so -50 becomes 0 and the title bar stays
        // within reach.
        QTest::newRow("above the top edge") << 100 << -50 << QPoint(100, 0);
    }
    void StoredPositionIsClamped()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        platform.monitors = {QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)};
        // Has to agree with the monitor list: 1280 + 1920 = 3200 wide, and as high as the taller
        // monitor, 1080.
        platform.virtualDesktop = QRect(-1280, 0, 3200, 1080);
        // Plain \n line ends here and \r\n in StoredSettingsAppliedNotWrittenBack: both must be
        // read.
        WriteAll(iniPath, QStringLiteral("[Position]\nLeft=%1\nTop=%2\n").arg(left).arg(top).toUtf8());
        TForm_Main form(platform);
        // The window is not shown, so this is the position set in construction, before a window
        // manager could move it.
        QCOMPARE(form.pos(), expected);
    }

    // Two runs in a row share one ini file: the first stores a normal position, the second reads
    // it back and ends maximized.
    void PositionWrittenAtExitOnly()
    {
        {
            TForm_Main form(platform);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.move(300, 200);
            // The window system may carry out a move with a delay, so the position is polled
            // instead of compared once.
            QTRY_COMPARE(form.pos(), QPoint(300, 200));
            form.close();  // hides only
            // Closing only hides the window and is not the end of the program, so the move must
            // not have been stored yet.
            QVERIFY(!QFile::exists(iniPath));
        }
        // The window was destroyed at the end of the block above, and that is the moment the
        // position is written.
        const QByteArray ini = ReadAll(iniPath);
        QVERIFY2(ini.contains("Left=300") && ini.contains("Top=200"), ini.constData());

        // Maximized at exit: the normal position is what comes back next time.
        {
            TForm_Main form(platform);
            QCOMPARE(form.pos(), QPoint(300, 200));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.move(120, 80);
            QTRY_COMPARE(form.pos(), QPoint(120, 80));
            form.showMaximized();
            QTRY_VERIFY(form.isMaximized());
            // Waits until maximizing has really changed the position. Otherwise the old and the
            // current position would be equal, and the check below could not tell which of them
            // was stored.
            QTRY_VERIFY(form.pos() != QPoint(120, 80));
        }
        const QByteArray again = ReadAll(iniPath);
        QVERIFY2(again.contains("Left=120") && again.contains("Top=80"), again.constData());
    }

    // The text of an argument also serves as its row name, so a failure names the switch at fault.
    void HiddenSwitchesInAnyCase_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QStringList() << true;
        for (const char* s : {"-h", "-H", "/h", "/Hidden", "-hidden", "--HIDDEN", "--hidden"})
            QTest::newRow(s) << QStringList{QString::fromLatin1(s)} << false;
        // The switch counts at any place in the list, not only as the first argument.
        QTest::newRow("switch after others")
            << QStringList{QStringLiteral("x"), QStringLiteral("-h")} << false;
        // Near misses that must not hide the window: the short form takes one dash or a slash but
        // not two dashes, a part of the long word does not count, and a bare letter is no switch.
        for (const char* s : {"--h", "-hid", "h", "-x"})
            QTest::newRow(s) << QStringList{QString::fromLatin1(s)} << true;
    }
    void HiddenSwitchesInAnyCase()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, shown);
        // Set before the window is built, since the arguments are evaluated in construction.
        platform.arguments = args;
        TForm_Main form(platform);
        // The window only reports the decision and does not show itself, which is why other cases
        // call show() on their own.
        QCOMPARE(form.ShowMainFormOnStart(), shown);
        // None of these arguments names an existing file, so the window opens on the first page.
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 0);
    }

    // Without a tray a hidden window could never come back: the switch is ignored.
    void HiddenStartWithoutTrayShowsWindow()
    {
        platform.trayAvailable = false;
        platform.arguments = {QStringLiteral("-h")};
        TForm_Main form(platform);
        QVERIFY(form.ShowMainFormOnStart());
    }

    // One argument list covers each reason to pass over an entry: a missing file, a folder, a
    // switch, and a second file after one was already taken.
    void OnlyFirstExistingFileTaken()
    {
        const QString first = dir->filePath(QStringLiteral("first.png"));
        const QString second = dir->filePath(QStringLiteral("second.png"));
        // A single byte is no picture. The file is chosen because it exists, not for its content.
        WriteAll(first, "x");
        WriteAll(second, "x");
        // missing.png does not exist and the folder is no file, so first.png is taken. The switch
        // behind it still counts, and second.png is ignored.
        platform.arguments = {dir->filePath(QStringLiteral("missing.png")), dir->path(), first,
                              QStringLiteral("/HIDDEN"), second};
        TForm_Main form(platform);
        QCOMPARE(form.CommandLineFile(), first);
        QVERIFY(!form.ShowMainFormOnStart());
        // A file to open brings up the image page at once, even though the window itself starts
        // hidden.
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QCOMPARE(form.Notebook()->currentWidget(), form.ConvertImagePage());
    }

    void CloseHidesAndExitEnds()
    {
        TForm_Main form(platform);
        QSignalSpy exited(&form, &TForm_Main::ExitConfirmed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // close() returns false because the window refuses the close event and hides itself
        // instead.
        QVERIFY(!form.close());
        QVERIFY(form.isHidden());
        // Hiding must not be taken for the end of the program, so the signal has not been sent.
        QCOMPARE(exited.count(), 0);

        form.MenuItem_ShowClick();
        QVERIFY(form.isVisible());

        // Hidden again, because Exit has to work from the tray menu while no window is on the
        // screen.
        form.close();
        // Nothing unsaved: no question, the program ends.
        int asked = 0;
        // Takes the place of running the dialog. Counting the calls proves that no question was
        // raised, and an unexpected one could not block the test.
        form.MessageDialogExec = [&](TMessageDialog&) {
            ++asked;
            return QMessageBox::Yes;
        };
        form.MenuItem_ExitClick();
        QCOMPARE(asked, 0);
        QVERIFY(form.ExitRequested());
        QCOMPARE(exited.count(), 1);
    }

    // Exit is tried twice on the same window: refused first, then confirmed.
    void ExitWithUnsavedImageAsks()
    {
        TModifiedForm form(platform);
        QSignalSpy exited(&form, &TForm_Main::ExitConfirmed);
        // The window is out of sight before Exit is chosen, so its visibility further down proves
        // that the request brought it up.
        form.close();
        QString asked;
        form.MessageDialogExec = [&](TMessageDialog& d) {
            // The text is copied inside the callback because the dialog need not exist any longer
            // once the call returns.
            asked = d.MessageLabel()->text();
            return QMessageBox::No;
        };
        form.MenuItem_ExitClick();
        QCOMPARE(asked, QStringLiteral("The image has unsaved changes.\r\nExit anyway?"));
        QCOMPARE(exited.count(), 0);
        // A refused exit has to clear the request. If it stayed set, the next ordinary close could
        // be taken for the end of the program.
        QVERIFY(!form.ExitRequested());
        QVERIFY(form.isVisible());
        // After No, the user is shown the image page, where the unsaved image is.
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QCOMPARE(form.Notebook()->currentWidget(), form.ConvertImagePage());

        form.MessageDialogExec = [](TMessageDialog&) { return QMessageBox::Yes; };
        // A second attempt must ask again and go through, so the refusal has left nothing blocked.
        form.MenuItem_ExitClick();
        QCOMPARE(exited.count(), 1);
    }

    // Without a tray, closing the window must not leave it hidden: it asks and ends the program.
    void CloseWithoutTrayExits()
    {
        // Set before construction, so the window knows from the start that it cannot hide in a
        // tray.
        platform.trayAvailable = false;
        TModifiedForm form(platform);
        QSignalSpy exited(&form, &TForm_Main::ExitConfirmed);
        form.show();
        form.MessageDialogExec = [](TMessageDialog&) { return QMessageBox::No; };
        // Only the window's close event is used here, not the menu's Exit, so the event itself has
        // to lead to the question.
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(exited.count(), 0);
        form.MessageDialogExec = [](TMessageDialog&) { return QMessageBox::Yes; };
        form.close();
        QCOMPARE(exited.count(), 1);
    }

    // Brought to the front from elsewhere (hook, screenshot): a dialog of ours is cancelled first.
    void ActivateCancelsOpenDialog()
    {
        // Starts hidden, so the visibility checked at the end comes from ActivateMainWindow alone.
        platform.arguments = {QStringLiteral("-h")};
        TForm_Main form(platform);
        QDialog dialog(&form);
        dialog.setModal(true);
        // Uses show() and not exec(): the dialog is modal, but no nested event loop keeps the test
        // from going on.
        dialog.show();
        // Makes sure of the starting point: without an active modal dialog the case would prove
        // nothing.
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        form.ActivateMainWindow();
        QVERIFY(!dialog.isVisible());
        // Rejected, not merely hidden, so code waiting for the dialog's result gets a cancel.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(form.isVisible());
    }

    // A termination signal ends the program as "Exit" does, without asking: a dialog of ours is
    // cancelled, the position is written and the unsaved image kept; the next start offers it.
    void SignalEndKeepsTheUnsavedImageForTheNextStart()
    {
        // Sends the recovery file into the temporary folder, so the test neither reads nor
        // overwrites one that belongs to the user running it.
        qputenv("XDG_STATE_HOME", dir->filePath(QStringLiteral("state")).toUtf8());
        const QString recovery = dir->filePath(QStringLiteral("state/huebench/recovery.png"));
        {
            TForm_Main form(platform);
            // Has to exist before the signal is raised: the default action of SIGTERM would end
            // the test program itself.
            TTerminationSignals termination;
            QVERIFY(termination.Installed());
            connect(&termination, &TTerminationSignals::Received, &form, &TForm_Main::EndFromOutside);
            QSignalSpy exited(&form, &TForm_Main::ExitConfirmed);
            // Width and height differ and only the far corner has another color, so a swapped
            // size, a flip or a cropped edge would show when the image comes back.
            TBitmap32 image(7, 5, 0xFF102030);
            image.SetPixel(6, 4, 0xFFF0E0D0);
            form.ConvertImagePage()->Editor().NewImage(TDiscardReason::Screenshot,
                                                       TNewImage{std::move(image), false, std::string(), true});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.move(140, 90);
            QTRY_COMPARE(form.pos(), QPoint(140, 90));
            // The hardest state to end from: the window is hidden and, just below, a modal dialog
            // is open.
            form.close();  // hidden in the tray
            QDialog dialog(&form);
            dialog.setModal(true);
            dialog.show();
            int asked = 0;
            // Answers No on purpose: if a question were raised, the end would be refused and the
            // wait for ExitConfirmed would fail.
            form.MessageDialogExec = [&](TMessageDialog&) {
                ++asked;
                return QMessageBox::No;
            };
            QVERIFY(::raise(SIGTERM) == 0);
            // The handler hands the signal on through a Qt connection, so events are processed
            // until the window has confirmed its end.
            QTRY_COMPARE(exited.count(), 1);
            QCOMPARE(asked, 0);
            QVERIFY(!dialog.isVisible());
            // Checked while the window still exists: the image is kept as part of ending, not left
            // to the destructor.
            QVERIFY(QFile::exists(recovery));
        }
        // The position from before the window was hidden is what has to be stored, as with an
        // ordinary exit.
        const QByteArray ini = ReadAll(iniPath);
        QVERIFY2(ini.contains("Left=140") && ini.contains("Top=90"), ini.constData());

        // A new window on the same folder plays the next start.
        TForm_Main form(platform);
        QString asked;
        form.MessageDialogExec = [&](TMessageDialog& d) {
            asked = d.MessageLabel()->text();
            return QMessageBox::Yes;
        };
        // The offer is a separate call after construction, which leaves room to set the answer
        // first.
        form.OfferRecoveredImage();
        QVERIFY(asked.contains(QLatin1String("Open it?")));
        const TImageDocument& doc = form.ConvertImagePage()->Document();
        QCOMPARE(doc.Width(), 7);
        QCOMPARE(doc.Height(), 5);
        QCOMPARE(doc.Bitmap().Pixel(6, 4), TColor32(0xFFF0E0D0));
        // A recovered image still counts as unsaved and has no file name, so the user is not led
        // to think that it is stored somewhere.
        QVERIFY(doc.ImageModified());
        QVERIFY(doc.ImageFileName().empty());
        // Once opened, the kept file is removed, so the same image is not offered at each later
        // start.
        QVERIFY(!QFile::exists(recovery));
        // Nothing kept: nothing asked.
        asked.clear();
        form.OfferRecoveredImage();
        QVERIFY(asked.isEmpty());
        // The variable belongs to the whole process, so it is removed for the cases that follow.
        qunsetenv("XDG_STATE_HOME");
    }

    // Tab reaches the painted buttons of both pages (the toolbar's once an image is open), and
    // every control a user can reach has a name for screen readers (its caption or hint).
    void KeyboardReachAndAccessibleNames()
    {
        TForm_Main form(platform);
        form.show();
        // Waits for an active window, not just an exposed one: without activation there is no
        // focus widget, and the Tab walk would end at once.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Presses Tab from the given widget and lists the object names that receive focus. The
        // chain runs in a circle, so the limit of 60 steps ends the walk; names may therefore
        // occur more than once.
        const auto tabThrough = [](QWidget* from) {
            QStringList reached;
            from->setFocus();
            for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
                // The key goes to whichever widget has the focus at that step, as it would with a
                // real keyboard.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QWidget* w = QApplication::focusWidget())
                    reached << w->objectName();
            }
            return reached;
        };
        const QStringList colorPage = tabThrough(Child<QWidget>(&form, "Edit_H"));
        for (const char* name : {"Button_Drag", "Button_Clipboard"})
            QVERIFY2(colorPage.contains(QLatin1String(name)), qPrintable(colorPage.join(QLatin1Char(' '))));

        form.TabStrip()->SetActiveTabIndex(1);
        // Without an image only Button_Open is enabled, and Tab passes over disabled buttons, so
        // the walk needs an image first.
        form.ConvertImagePage()->Editor().NewImage(TDiscardReason::NewImage,
                                                   TNewImage{TBitmap32(8, 8, 0xFF808080), false, std::string(), false});
        const QStringList toolbar = tabThrough(Button(form, "Button_Open"));
        // Button_Paste is not expected here, since having an image does not enable it; that is
        // checked in ToolbarButtons.
        for (const char* name : {"Button_Save", "Button_Copy", "Button_Crop", "Button_Resize",
                                 "Button_Rotate", "Button_FlipHorz", "Button_FlipVert", "Button_Close",
                                 "Button_ZoomIn", "Button_ZoomOut", "Button_ActualSize", "Button_BestFit"})
            QVERIFY2(toolbar.contains(QLatin1String(name)),
                     qPrintable(name + (": " + toolbar.join(QLatin1Char(' ')))));

        // Space on a focused toolbar button runs its command.
        Button(form, "Button_Rotate")->setFocus();
        // The image was opened as unmodified, so the modified state checked next can only come
        // from the rotation.
        QTest::keyClick(Button(form, "Button_Rotate"), Qt::Key_Space);
        QVERIFY(form.ConvertImagePage()->Document().ImageModified());

        QStringList unnamed;
        // Each page has to be brought to the front in turn, because the loop skips widgets that
        // are not visible.
        for (int page = 0; page < 3; ++page) {
            form.TabStrip()->SetActiveTabIndex(page);
            for (QWidget* w : form.Notebook()->currentWidget()->findChildren<QWidget*>()) {
                // Leaves out what a user cannot reach. A TMyButton is kept even if it takes no
                // focus, since it can still be clicked and so needs a name.
                if (!w->isVisible() || (w->focusPolicy() == Qt::NoFocus && !qobject_cast<TMyButton*>(w)))
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                QVERIFY(a);
                // Collects the offenders instead of stopping at the first, so one run lists them
                // all with class and parent.
                if (a->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << QStringLiteral("%1 (%2 in %3)")
                                   .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                                        w->parentWidget()->objectName());
            }
        }
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("no accessible name: ") + unnamed.join(QLatin1String(", "))));
    }

    // The box is ticked only if the stored entry equals the one the program would write itself;
    // any other text, however close, counts as off.
    void AutoStartBoxMatchesByteForByte_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        // {path} is filled in by the case, as the executable's path depends on the platform
        // object; {PATH} becomes the same path in capitals.
        QTest::newRow("exact") << QStringLiteral("\"{path}\" -h") << true;
        QTest::newRow("switch in capitals") << QStringLiteral("\"{path}\" -H") << false;
        QTest::newRow("path in other letter case") << QStringLiteral("\"{PATH}\" -h") << false;
        QTest::newRow("no quotes") << QStringLiteral("{path} -h") << false;
        QTest::newRow("trailing blank") << QStringLiteral("\"{path}\" -h ") << false;
        // An entry left by a copy in another folder would start that copy, so it does not count as
        // this program's.
        QTest::newRow("moved executable") << QStringLiteral("\"/elsewhere/huebench\" -h") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void AutoStartBoxMatchesByteForByte()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        // replace() changes its string in place, so it works on a copy. It is case-sensitive by
        // default, which keeps {path} and {PATH} apart.
        platform.autoStart = QString(stored)
                                 .replace(QLatin1String("{path}"), platform.executablePath)
                                 .replace(QLatin1String("{PATH}"), platform.executablePath.toUpper())
                                 .toStdString();
        TForm_Main form(platform);
        QCOMPARE(Box(form, "CheckBox_AutoStartup")->isChecked(), checked);
        // Showing an entry that differs must not repair or remove it; only the user's click may
        // write.
        QCOMPARE(platform.autoStartWrites, 0);
    }

    void AutoStartBoxWritesAndReverts()
    {
        TForm_Main form(platform);
        Box(form, "CheckBox_AutoStartup")->setChecked(true);
        // The same text as the "exact" row above. The quotes keep a path with blanks in one piece,
        // and -h makes the program start hidden.
        QCOMPARE(platform.autoStart, "\"" + platform.executablePath.toStdString() + "\" -h");
        Box(form, "CheckBox_AutoStartup")->setChecked(false);
        // Taking the tick away leaves an empty entry, which the "empty" row reads as off.
        QCOMPARE(platform.autoStart, std::string());

        // A refused change shows a message and the box keeps showing what is stored.
        platform.autoStartWritable = false;
        int messages = 0;
        form.MessageDialogExec = [&](TMessageDialog&) {
            ++messages;
            return QMessageBox::Ok;
        };
        Box(form, "CheckBox_AutoStartup")->setChecked(true);
        // Exactly one message: putting the box back to the stored state must not count as another
        // change and try to write again.
        QCOMPARE(messages, 1);
        QVERIFY(!Box(form, "CheckBox_AutoStartup")->isChecked());
    }

    void CheckBoxesWriteTheirSetting()
    {
        // Follows a setting both ways: from the box to the file and window, then from the model
        // back to the box and window.
        TForm_Main form(platform);
        Box(form, "CheckBox_StayOnTop")->setChecked(true);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        Box(form, "CheckBox_HandlePrintScreen")->setChecked(false);
        QVERIFY(!Box(form, "CheckBox_CaptureAlpha")->isEnabled());
        // Disabled but still ticked, so the choice is there again when PrintScreen handling is
        // turned back on.
        QVERIFY(Box(form, "CheckBox_CaptureAlpha")->isChecked());
        Box(form, "CheckBox_BestFit")->setChecked(false);
        // Read while the window is open: a box writes at once, unlike the position, which waits
        // for the end.
        const QByteArray ini = ReadAll(iniPath);
        QVERIFY2(ini.contains("StayOnTop=1"), ini.constData());
        QVERIFY2(ini.contains("HandlePrintScreen=0"), ini.constData());
        QVERIFY2(ini.contains("BestFit_NewImages=0"), ini.constData());
        // Only the box's enabled state changed, not its value, so the dependent setting must not
        // appear in the file.
        QVERIFY2(!ini.contains("CaptureAlpha"), ini.constData());

        // A change of the setting from elsewhere shows in its box and takes effect.
        auto* model = form.findChild<TSettingsModel*>(QStringLiteral("Settings"));
        QVERIFY(model);
        // Set on the model directly, with no click, to prove that the window listens to the model
        // and not only to its boxes.
        model->Set(settings::StayOnTop, false);
        QVERIFY(!Box(form, "CheckBox_StayOnTop")->isChecked());
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
        model->Set(settings::HandlePrintScreen, true);
        QVERIFY(Box(form, "CheckBox_CaptureAlpha")->isEnabled());
    }

    // The model tells a change once, and keeps integer options within their limits both ways.
    void SettingsModelTellsChangesWithinLimits()
    {
        // Both values lie outside the limits. They are corrected when read: 0 becomes 1 and 250
        // becomes 100.
        WriteAll(iniPath, "[SaveImage]\r\nJPEGQuality=0\r\nWebPQuality=250\r\n");
        TMyIniFile store(false, iniPath.toStdString());
        // Built straight on the ini file without a window, so what is counted below comes from the
        // model alone.
        TSettingsModel model(store);
        QCOMPARE(model.Get(settings::JpegQuality), 1);
        QCOMPARE(model.Get(settings::WebpQuality), 100);
        QSignalSpy changed(&model, &TSettingsModel::Changed);
        // 250 is limited to 100 before it is stored, and going from 1 to 100 is the one change to
        // be told.
        model.Set(settings::JpegQuality, 250);
        QCOMPARE(model.Get(settings::JpegQuality), 100);
        // Equal to the limited value already held, so no signal.
        model.Set(settings::JpegQuality, 100);
        model.Set(settings::WebpLossless, false);  // the default, now written: no change to tell
        // Three calls to Set but one signal; the spy was created after the corrected reads, which
        // therefore play no part.
        QCOMPARE(changed.count(), 1);
        // The signal names the setting as section and key, joined by a slash.
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("SaveImage/JPEGQuality"));
        // WebPLossless=0 has to be in the file although no change was told: writing a value and
        // announcing it are decided separately.
        const QByteArray ini = ReadAll(iniPath);
        QVERIFY2(ini.contains("JPEGQuality=100") && ini.contains("WebPLossless=0"), ini.constData());
    }

    // With the marker beside the program the settings are the user's, not the folder's.
    void InstalledMarkerUsesPerUserStore()
    {
        // The marker is empty, as only its presence counts. It must lie there before the window is
        // built, when the place of the settings is chosen.
        WriteAll(dir->filePath(QStringLiteral("installed.dat")), QByteArray());
        {
            TForm_Main form(platform);
            Box(form, "CheckBox_StayOnTop")->setChecked(true);
        }
        // The program's folder must stay untouched, even after the window has been destroyed and
        // has stored its position.
        QVERIFY(!QFile::exists(iniPath));
        QVERIFY(
            ReadAll(dir->filePath(QStringLiteral("config/huebench/huebench.ini"))).contains("StayOnTop=1"));
        // A second window has to find the same file again; otherwise the box would show its
        // default, which is off.
        TForm_Main again(platform);
        QVERIFY(Box(again, "CheckBox_StayOnTop")->isChecked());
    }

    void TrayIconAndMenu_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("iconSize");
        QTest::newRow("96 dpi") << 96.0 << 16;
        // 16 pixels at 96 dpi would come to 24 at 144 dpi (16 x 144 / 96), yet the icon expected
        // is the 32-pixel one.
        QTest::newRow("144 dpi") << 144.0 << 32;
    }
    void TrayIconAndMenu()
    {
        QFETCH(double, dpi);
        QFETCH(int, iconSize);
        platform.dpi = dpi;
        TForm_Main form(platform);
        QCOMPARE(form.TrayIcon()->toolTip(), QStringLiteral("Huebench"));
        QCOMPARE(form.TrayIcon()->contextMenu(), form.PopupMenu_Tray());
        // The icon holds exactly one size, so the tray is given the picture chosen for its dpi and
        // has no other to pick.
        QCOMPARE(form.TrayIcon()->icon().availableSizes(), QList<QSize>{QSize(iconSize, iconSize)});
        const QList<QAction*> items = form.PopupMenu_Tray()->actions();
        // The separator is an action as well, so two commands make three entries.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("Open Huebench"));
        QVERIFY(items[0]->font().bold());
        QCOMPARE(form.PopupMenu_Tray()->defaultAction(), items[0]);
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QStringLiteral("Exit"));
    }

    void TrayMenuItemsAct()
    {
        platform.arguments = {QStringLiteral("-h")};
        TForm_Main form(platform);
        QSignalSpy exited(&form, &TForm_Main::ExitConfirmed);
        QVERIFY(!form.isVisible());
        // Triggers the action itself, which also covers its connection; other cases call the click
        // handlers directly.
        form.MenuItem_Show()->trigger();
        QTRY_VERIFY(form.isVisible());
        form.MenuItem_Exit()->trigger();
        // Nothing is unsaved, so no answer has to be prepared for a question.
        QTRY_COMPARE(exited.count(), 1);
    }

    void CustomCursorsById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QPoint>("hotSpot");
        // The hot spot is the point of the 32 x 32 picture that counts as the pointer position;
        // being off by one would make a pick hit the neighboring pixel.
        QTest::newRow("pipette") << int(crPipette) << QPoint(2, 17);
        QTest::newRow("cross") << int(crCross) << QPoint(9, 9);
        // Both hands use the same hot spot, so changing from one to the other does not shift the
        // point held.
        QTest::newRow("open hand") << int(crDrag1) << QPoint(9, 11);
        QTest::newRow("closed hand") << int(crDrag2) << QPoint(9, 11);
    }
    void CustomCursorsById()
    {
        QFETCH(int, id);
        QFETCH(QPoint, hotSpot);
        TForm_Main form(platform);
        const QCursor cursor = form.Cursors().Cursor(id);
        // BitmapCursor means that a picture was really loaded; a standard shape used instead would
        // fail here.
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        QCOMPARE(cursor.hotSpot(), hotSpot);
    }

    void PagesFollowTheTabs()
    {
        TForm_Main form(platform);
        QCOMPARE(form.TabStrip()->TabCount(), 3);
        QCOMPARE(form.TabStrip()->Tabs()[0].Caption, QStringLiteral("SELECT COLOR"));
        QCOMPARE(form.TabStrip()->Tabs()[1].Caption, QStringLiteral("CONVERT IMAGE"));
        QCOMPARE(form.TabStrip()->Tabs()[2].Caption, QStringLiteral("SETTINGS"));
        // DelayedTabSwitchDuringPick relies on this height when it aims at 12, the middle of the
        // strip.
        QCOMPARE(form.TabStrip()->height(), 24);
        QCOMPARE(form.TabStrip()->TextIndent(), 16);
        QVERIFY(form.TabStrip()->font().bold());
        QCOMPARE(form.Notebook()->currentWidget(), form.SelectColorPage());
        form.TabStrip()->SetActiveTabIndex(2);
        QCOMPARE(form.Notebook()->currentWidget(), form.SettingsPage());
        // From the last tab, moving on wraps round to the first.
        form.TabStrip()->SelectNextTab();
        QCOMPARE(form.Notebook()->currentWidget(), form.SelectColorPage());
    }

    void SettingsPageLayout()
    {
        TForm_Main form(platform);
        form.TabStrip()->SetActiveTabIndex(2);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(Label(form, "Image_Background")->geometry(), QRect(0, 1, 625, 83));
        // Position and caption of each box in one table. The box for transparency is indented, 32
        // instead of 16, below the PrintScreen box it depends on.
        const struct {
            QCheckBox* Box;
            QPoint Pos;
            const char* Text;
        } boxes[] = {
            {Box(form, "CheckBox_AutoStartup"), {16, 124}, "Start Huebench at system startup"},
            {Box(form, "CheckBox_StayOnTop"), {16, 144}, "Stay on top of other windows"},
            {Box(form, "CheckBox_ColorInUpperCase"), {16, 174}, "HTML color in upper case"},
            {Box(form, "CheckBox_BestFit"), {16, 194}, "Open images in \u201CBest Fit\u201D mode"},
            {Box(form, "CheckBox_HandleCopyColor"), {16, 224}, "Use Ctrl+C+C to open color window"},
            {Box(form, "CheckBox_HandlePrintScreen"),
             {16, 244},
             "Handle PrintScreen and Alt+PrintScreen keys"},
            {Box(form, "CheckBox_CaptureAlpha"), {32, 264}, "Capture transparency"},
        };
        for (const auto& b : boxes) {
            QCOMPARE(b.Box->pos(), b.Pos);
            QCOMPARE(b.Box->text(), QString::fromUtf8(b.Text));
        }
        // Header labels are right-aligned to the design width with their shadows one pixel off.
        for (QLabel* label : {Label(form, "Label_Copyright"), Label(form, "Label_URL")}) {
            // The right edge stays at 625 - 20 = 605 however long the text is, so x has to follow
            // from the width.
            QCOMPARE(label->x() + label->width(), 625 - 20);
            // The shadow is a label of its own, named like the label it belongs to with a 2 added,
            // such as Label_Copyright2.
            auto* twin = form.SettingsPage()->findChild<QLabel*>(label->objectName() + QLatin1Char('2'));
            QVERIFY(twin);
            QCOMPARE(twin->pos(), label->pos() + QPoint(1, 1));
            // The shadow repeats the text, so the two must be changed together or the old words
            // would show behind the new ones.
            QCOMPARE(twin->text(), label->text());
            QCOMPARE(twin->palette().color(QPalette::WindowText), QColor(60, 69, 97));
        }
        // A translation can change the length of the line, so the alignment has to hold after
        // start-up too.
        Label(form, "Label_Copyright")->setText(QStringLiteral("A much longer credit line than before"));
        Label(form, "Label_Copyright")->adjustSize();
        // Compared at once, without waiting: the page moves the label as part of the resize.
        QCOMPARE(Label(form, "Label_Copyright")->x() + Label(form, "Label_Copyright")->width(), 625 - 20);
        QCOMPARE(Label(form, "Label_Copyright2")->x(), Label(form, "Label_Copyright")->x() + 1);

        // The language box starts 14 pixels behind its label, measured from the label's actual
        // width, so a longer translation pushes it to the right and is not covered.
        QCOMPARE(form.SettingsPage()->LanguageBox()->x(),
                 Label(form, "Label_Language")->x() + Label(form, "Label_Language")->width() + 14);
        Label(form, "Label_Language")->setText(QStringLiteral("Sprache der Oberfläche:"));
        Label(form, "Label_Language")->adjustSize();
        QCOMPARE(form.SettingsPage()->LanguageBox()->x(),
                 Label(form, "Label_Language")->x() + Label(form, "Label_Language")->width() + 14);

        QTest::mouseClick(Label(form, "Label_URL"), Qt::LeftButton);
        // The platform records the address, so no browser opens during the test.
        QCOMPARE(platform.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://huebench.org/"))});
    }

    void ToolbarButtons()
    {
        TForm_Main form(platform);
        form.TabStrip()->SetActiveTabIndex(1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        using S = TMyButtonState;
        // The state tells a painted button its place in a group: first, last, or between them with
        // neither flag.
        const TMyButtonStates F = S::bsGrouped | S::bsFirst, L = S::bsGrouped | S::bsLast,
                              M = TMyButtonStates(S::bsGrouped);
        // Buttons of a group touch, and 6 pixels separate the groups: Open 10 + 29 = 39, Save 39 +
        // 30 = 69, and Copy starts at 75. The zoom group is placed from the right: its widths 29 +
        // 29 + 29 + 30 make 117, so it starts at 625 - 10 - 117 = 498 and ends 10 pixels before
        // the edge.
        const struct {
            TMyButton* Button;
            const char* Name;
            int X, Width;
            TMyButtonStates State;
            const char* Hint;
        } buttons[] = {
            {Button(form, "Button_Open"), "Button_Open", 10, 29, F, "Open... (Ctrl+O)"},
            {Button(form, "Button_Save"), "Button_Save", 39, 30, L, "Save As... (Ctrl+S)"},
            {Button(form, "Button_Copy"), "Button_Copy", 75, 29, F, "Copy (Ctrl+C)"},
            {Button(form, "Button_Paste"), "Button_Paste", 104, 30, L, "Paste (Ctrl+V)"},
            {Button(form, "Button_Crop"), "Button_Crop", 140, 29, F, "Trim / Crop"},
            {Button(form, "Button_Resize"), "Button_Resize", 169, 30, L, "Resize"},
            {Button(form, "Button_Rotate"), "Button_Rotate", 205, 29, F, "Rotate"},
            {Button(form, "Button_FlipHorz"), "Button_FlipHorz", 234, 29, M, "Flip Horizontally"},
            {Button(form, "Button_FlipVert"), "Button_FlipVert", 263, 30, L, "Flip Vertically"},
            {Button(form, "Button_Close"), "Button_Close", 299, 30, 0, "Close"},
            {Button(form, "Button_ZoomIn"), "Button_ZoomIn", 625 - 10 - 117, 29, F, "Zoom In (Num +)"},
            {Button(form, "Button_ZoomOut"), "Button_ZoomOut", 625 - 10 - 88, 29, M, "Zoom Out (Num -)"},
            {Button(form, "Button_ActualSize"), "Button_ActualSize", 625 - 10 - 59, 29, M,
             "Actual Size (Num /)"},
            {Button(form, "Button_BestFit"), "Button_BestFit", 625 - 10 - 30, 30, L, "Best Fit (Num *)"},
        };
        for (const auto& b : buttons) {
            QVERIFY(b.Button);
            QCOMPARE(b.Button->objectName(), QString::fromLatin1(b.Name));
            QCOMPARE(b.Button->geometry(), QRect(b.X, 6, b.Width, 26));
            QCOMPARE(b.Button->State(), b.State);
            QCOMPARE(b.Button->Hint(), QString::fromLatin1(b.Hint));
            // The buttons show an icon only, so the hint is the only text they carry.
            QCOMPARE(b.Button->Caption(), QString());
            QVERIFY(!b.Button->Icon().Empty());
            // Without an image only Open can act.
            QCOMPARE(b.Button->isEnabled(), b.Button->objectName() == QLatin1String("Button_Open"));
        }
        QVERIFY(form.ConvertImagePage()->PickPreview()->isHidden());
        // A button height of 26 with 6 pixels above and below gives 38.
        QCOMPARE(Child<QWidget>(&form, "Panel_Buttons")->height(), 38);
        // The marking tools' row lies under the toolbar, above the line that bounds the image.
        QCOMPARE(Child<QWidget>(&form, "Panel_Marks")->geometry(), QRect(0, 38, form.ConvertImagePage()->width(), 32));
        // The line starts where the two rows end: 38 + 32 = 70.
        QCOMPARE(Child<QFrame>(&form, "Panel_ImageBound")->geometry(),
                 QRect(0, 70, form.ConvertImagePage()->width(), 1));

        TImageEditor& editor = form.ConvertImagePage()->Editor();
        QVERIFY(editor.NewImage(TDiscardReason::NewImage, TNewImage{TBitmap32(4, 4), false, {}, false}));
        for (const auto& b : buttons)
            QCOMPARE(b.Button->isEnabled(), b.Button != Button(form, "Button_Paste"));
        // Set by hand, so the result does not depend on what is on the clipboard of the machine
        // running the test.
        form.ConvertImagePage()->Commands()->SetPasteAvailable(true);
        // Closing the image must leave Paste enabled, since it needs something to paste but no
        // open image.
        QVERIFY(editor.Close());
        for (const auto& b : buttons)
            QCOMPARE(b.Button->isEnabled(),
                     b.Button == Button(form, "Button_Paste") || b.Button == Button(form, "Button_Open"));

        // The preview, once shown, stands left of the zoom group with an 8-pixel gap.
        form.ConvertImagePage()->PickPreview()->show();
        // x is 460, so the widget ends at 460 + 38 = 498, exactly where Button_ZoomIn begins. Any
        // gap seen on the screen lies inside the widget's own width.
        QTRY_COMPARE(form.ConvertImagePage()->PickPreview()->geometry(),
                     QRect(625 - 10 - 117 - 38, 6, 38, 26));
    }

    void ZoomButtonsPressAndHold()
    {
        TForm_Main form(platform);
        form.TabStrip()->SetActiveTabIndex(1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The zoom buttons are disabled without an image, and a disabled button would not react to
        // the press.
        QVERIFY(form.ConvertImagePage()->Editor().NewImage(TDiscardReason::NewImage,
                                                           TNewImage{TBitmap32(4, 4), false, {}, false}));
        for (TMyButton* zoom : {Button(form, "Button_ZoomIn"), Button(form, "Button_ZoomOut")}) {
            // The right button comes first, while the timer is still at rest, so a start by the
            // wrong button cannot go unnoticed.
            QTest::mousePress(zoom, Qt::RightButton);
            QVERIFY(!form.ConvertImagePage()->Timer_Zoom()->isActive());
            QTest::mouseRelease(zoom, Qt::RightButton);
            QTest::mousePress(zoom, Qt::LeftButton);
            QVERIFY(form.ConvertImagePage()->Timer_Zoom()->isActive());
            // Read right after the press, before the first tick, so this is the delay until
            // zooming begins to repeat.
            QCOMPARE(form.ConvertImagePage()->Timer_Zoom()->interval(), 300);
            // Both buttons share one timer, so the page has to remember which of them is held
            // down.
            QCOMPARE(form.ConvertImagePage()->ZoomTimerButton(), zoom);
            QTest::mouseRelease(zoom, Qt::LeftButton);
            // Release must stop the timer; otherwise zooming would go on with no button held.
            QVERIFY(!form.ConvertImagePage()->Timer_Zoom()->isActive());
        }
    }

    // A pick resting on a tab switches to it after 100 ms; never to Settings.
    void DelayedTabSwitchDuringPick()
    {
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Paints at once, so the strip has been laid out when its tab rectangles are read.
        form.TabStrip()->repaint();
        // Gives the middle of a tab in screen coordinates, the form in which the cursor is set and
        // the pick reports its moves.
        const auto tabCenter = [&](int i) {
            const TRect r = form.TabStrip()->TabRects()[std::size_t(i)];
            return form.TabStrip()->mapToGlobal(QPoint((r.Left + r.Right) / 2, 12));
        };
        QCOMPARE(form.SelectColorPage()->Pipette().Timer_SwitchTab()->interval(), 100);
        QCursor::setPos(tabCenter(2));
        // The pick's handler is called directly with the real cursor position, so no drag has to
        // be simulated.
        form.SelectColorPage()->Pipette().PickDragMove(QCursor::pos());
        QVERIFY(!form.SelectColorPage()->Pipette().Timer_SwitchTab()->isActive());

        QCursor::setPos(tabCenter(1));
        form.SelectColorPage()->Pipette().PickDragMove(QCursor::pos());
        QVERIFY(form.SelectColorPage()->Pipette().Timer_SwitchTab()->isActive());
        // The cursor stays where it is and no further move is sent: the timer alone has to switch
        // the tab.
        QTRY_COMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QCOMPARE(form.Notebook()->currentWidget(), form.ConvertImagePage());
        // The timer has to stop after the switch, or it would fire again while the cursor still
        // rests on the tab.
        QVERIFY(!form.SelectColorPage()->Pipette().Timer_SwitchTab()->isActive());

        // Released before the rest is over: nothing switches.
        QCursor::setPos(tabCenter(0));
        form.SelectColorPage()->Pipette().PickDragMove(QCursor::pos());
        form.SelectColorPage()->Pipette().PickDragEnd();
        // Longer than the 100 ms interval, so a timer left running would have switched by now.
        QTest::qWait(150);
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
    }

    // The page is drawn into an image and searched for pixels, since the picture and the text are
    // painted and cannot be queried as controls.
    void EmptyPagePlaceholder()
    {
        TForm_Main form(platform);
        form.TabStrip()->SetActiveTabIndex(1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.ConvertImagePage()->Placeholder()->Text(),
                 QStringLiteral("Click \u201COpen\u201D on the toolbar or drop image here"));
        // The same 102 x 94 is used below to work out where the picture has to be.
        QCOMPARE(form.ConvertImagePage()->EmptyPagePicture().size(), QSize(102, 94));
        const QImage image = form.ConvertImagePage()->Placeholder()->grab().toImage();
        // A corner pixel, far from picture and text, gives the plain background that the search
        // below compares with.
        QCOMPARE(image.pixelColor(1, 1), QColor(0x99, 0x99, 0x99));
        // The picture sits centred, 24 pixels above the middle (its upper half is clear of the text).
        const int px = (image.width() - 102) / 2, py = (image.height() - 94) / 2 - 24;
        bool pictureDrawn = false;
        // Looks at the first 40 of the picture's 94 rows, and one pixel that differs from the
        // background is enough.
        for (int y = py; y < py + 40 && !pictureDrawn; ++y)
            for (int x = px; x < px + 102 && !pictureDrawn; ++x)
                pictureDrawn = image.pixelColor(x, y) != QColor(0x99, 0x99, 0x99);
        QVERIFY(pictureDrawn);
        // Dark text with a light line under it somewhere below the middle.
        bool dark = false;
        // Smoothed letter edges give mixed tones, so the search asks for a single pixel of the
        // exact text color anywhere in the lower half.
        for (int y = image.height() / 2; y < image.height() && !dark; ++y)
            for (int x = 0; x < image.width() && !dark; ++x)
                dark = image.pixelColor(x, y) == QColor(0x44, 0x44, 0x44);
        QVERIFY(dark);
    }

    // Translation files address controls as Form_Main.<Component>.<Property>; every translatable
    // control must be found, once, by that name through the window's object tree.
    void TranslatableControlsResolveByDottedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The dotted name doubles as the row name. An empty text, as for Label_Translator, means
        // that the control must exist but show nothing.
        const struct {
            const char* Name;
            const char* Text;
        } rows[] = {
            {"Form_Main.CheckBox_AutoStartup.Caption", "Start Huebench at system startup"},
            {"Form_Main.CheckBox_StayOnTop.Caption", "Stay on top of other windows"},
            {"Form_Main.CheckBox_ColorInUpperCase.Caption", "HTML color in upper case"},
            {"Form_Main.CheckBox_BestFit.Caption", "Open images in \u201CBest Fit\u201D mode"},
            {"Form_Main.CheckBox_HandleCopyColor.Caption", "Use Ctrl+C+C to open color window"},
            {"Form_Main.CheckBox_HandlePrintScreen.Caption", "Handle PrintScreen and Alt+PrintScreen keys"},
            {"Form_Main.CheckBox_CaptureAlpha.Caption", "Capture transparency"},
            {"Form_Main.Label_Language.Caption", "Language:"},
            {"Form_Main.Label_Copyright.Caption", "Colors and screenshots for web and screen work"},
            {"Form_Main.Label_URL.Caption", "huebench.org"},
            {"Form_Main.Label_Translator.Caption", ""},
            {"Form_Main.RadioButton_H.Caption", "H:"},
            {"Form_Main.RadioButton_B.Caption", "B:"},
            {"Form_Main.Button_Drag.Caption", "PICK COLOR"},
            {"Form_Main.Button_Clipboard.Caption", "COPY TO CLIPBOARD"},
            {"Form_Main.Button_Open.Hint", "Open... (Ctrl+O)"},
            {"Form_Main.Button_Paste.Hint", "Paste (Ctrl+V)"},
            {"Form_Main.Button_Close.Hint", "Close"},
            {"Form_Main.Button_BestFit.Hint", "Best Fit (Num *)"},
            {"Form_Main.MenuItem_Show.Caption", "Open Huebench"},
            {"Form_Main.MenuItem_Exit.Caption", "Exit"},
            {"Form_Main.TrayIcon.Hint", "Huebench"},
        };
        // The texts are read as UTF-8 because some contain curly quotes; the names are plain
        // ASCII.
        for (const auto& r : rows)
            QTest::newRow(r.Name) << QString::fromLatin1(r.Name) << QString::fromUtf8(r.Text);
    }
    void TranslatableControlsResolveByDottedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TForm_Main form(platform);
        const QStringList parts = name.split(QLatin1Char('.'));
        // Form, component and property: an object name that itself held a dot could not be
        // addressed.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0], form.objectName());
        // Searches the whole tree below the window. No match means a renamed or missing control,
        // two mean that the name is ambiguous; both fail the next check.
        const QList<QObject*> found = form.findChildren<QObject*>(parts[1]);
        QCOMPARE(found.size(), 1);
        QObject* control = found.first();
        QString shown;
        // A caption is stored differently by each kind of control, so the Qt classes are tried
        // first and the rest must offer a property named Caption. An unknown property gives an
        // empty string, which fails wherever a text is expected.
        if (parts[2] == QLatin1String("Caption")) {
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                shown = button->text();
            else if (auto* label = qobject_cast<QLabel*>(control))
                shown = label->text();
            else if (auto* action = qobject_cast<QAction*>(control))
                shown = action->text();
            else
                shown = control->property("Caption").toString();
        } else if (parts[2] == QLatin1String("Hint")) {
            // The tray icon keeps its hint as a Qt tooltip, while the other controls have a
            // property of their own.
            if (auto* tray = qobject_cast<QSystemTrayIcon*>(control))
                shown = tray->toolTip();
            else
                shown = control->property("Hint").toString();
        }
        QCOMPARE(shown, text);
    }

    // A dotted name must address one control only: no two objects of the window that carry a text
    // share an object name.
    void TranslatableNamesAreUnique()
    {
        TForm_Main form(platform);
        int texts = 0;
        for (QObject* o : form.findChildren<QObject*>()) {
            // The kinds of objects that can carry a text for translation. Those without an object
            // name are skipped below, as no dotted name can reach them.
            const bool hasText = qobject_cast<QAbstractButton*>(o) || qobject_cast<QLabel*>(o) ||
                                 qobject_cast<QAction*>(o) || qobject_cast<QSystemTrayIcon*>(o) ||
                                 qobject_cast<TMyButton*>(o);
            if (!hasText || o->objectName().isEmpty())
                continue;
            ++texts;
            // Counts every object of that name, not only those with a text, because the lookup by
            // name does not look at the type either.
            QVERIFY2(form.findChildren<QObject*>(o->objectName()).size() == 1, qPrintable(o->objectName()));
        }
        // Guards the loop itself: if the search found few or no controls, the case would otherwise
        // pass without having checked anything.
        QVERIFY(texts > 40);
    }

    void MessageDialogLook()
    {
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Everything is measured while the dialog exists.
        QRect placed, firstButton;
        QImage pixels;
        int band = 0, naturalHeight = 0;
        QStringList texts;
        QString title;
        // Starts as true and is combined with each button, so a single icon turns it false for
        // good.
        bool iconless = true;
        QColor bandColor;
        // Called with the finished dialog instead of running it. Values are only collected here
        // and compared after the call.
        form.MessageDialogExec = [&](TMessageDialog& d) {
            placed = d.frameGeometry();
            band = d.Band();
            naturalHeight = d.layout()->sizeHint().height();
            pixels = d.grab().toImage();
            title = d.windowTitle();
            bandColor = d.palette().color(QPalette::Window);
            for (QPushButton* b : d.Buttons()) {
                texts << b->text();
                iconless = iconless && b->icon().isNull();
            }
            if (!d.Buttons().isEmpty())
                firstButton = d.Buttons().first()->geometry();
            // The value returned here has to come back as the result of ShowMessageDialog.
            return QMessageBox::Yes;
        };
        QCOMPARE(form.ShowMessageDialog(QStringLiteral("Line one\r\nLine two"), QMessageBox::Warning,
                                        QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        QCOMPARE(title, QStringLiteral("Huebench"));
        QVERIFY(iconless);
        QCOMPARE(texts, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
        // Halving an odd difference in size cannot be exact, so one pixel off in one direction is
        // allowed.
        QVERIFY((placed.center() - form.frameGeometry().center()).manhattanLength() <= 1);

        // 6 pixels taller than it needs; the band is the buttons plus twice their bottom distance.
        const int h = pixels.height();
        QCOMPARE(h, naturalHeight + 6);
        // bottom() is the last row inside the button, hence the extra 1. For example, with a
        // height of 120 and a button 25 high ending at row 109, 120 - 109 - 1 = 10 rows lie below
        // it, and the band is 25 + 2 x 10 = 45.
        QCOMPARE(band, firstButton.height() + 2 * (h - firstButton.bottom() - 1));
        // Both edges and a column near the left one are sampled, so the line and the band must
        // span the whole width. With the height 120 and band 45 from above, row 73 is white, row
        // 74 is the grey line and the band runs from row 75 to row 119.
        for (int x : {0, 5, pixels.width() - 1}) {
            QCOMPARE(pixels.pixelColor(x, 0), QColor(Qt::white));
            QCOMPARE(pixels.pixelColor(x, h - band - 2), QColor(Qt::white));
            QCOMPARE(pixels.pixelColor(x, h - band - 1), QColor(0xDF, 0xDF, 0xDF));
            QCOMPARE(pixels.pixelColor(x, h - band), bandColor);
            QCOMPARE(pixels.pixelColor(x, h - 1), bandColor);
        }
    }

    // The dialog's own answer when closed without a button is the cautious one.
    void MessageDialogClosedAnswersNo()
    {
        TMessageDialog d(QStringLiteral("?"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
        // No is already the answer before the dialog has been shown, so a path that never reaches
        // a button cannot end in Yes.
        QCOMPARE(d.Result(), QMessageBox::No);
        // exec() blocks, so the rejection is queued first and runs once the dialog's own event
        // loop has started.
        QTimer::singleShot(0, &d, &QDialog::reject);
        d.exec();
        QCOMPARE(d.Result(), QMessageBox::No);
        // The same dialog is run a second time, so a clicked button must replace the answer left
        // from the first run.
        QTimer::singleShot(0, d.Button(QMessageBox::Yes), &QPushButton::click);
        d.exec();
        QCOMPARE(d.Result(), QMessageBox::Yes);
    }
};

// Creates the QApplication that the widgets need and runs the cases. The generated moc code is
// included after it because it needs the complete class, which is defined in a source file and not
// in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
