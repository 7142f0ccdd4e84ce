// The main window with the global keys: the Settings options install and remove the hook, Ctrl+C+C
// in another program takes the clipboard's color onto the Select Color page, and a screenshot
// comes to the Convert Image page after the key event.
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/select_color_page.h"
#include "controls/my_tabs.h"
#include "support/fake_platform.h"
#include "support/find_child.h"
#include "system/global_keys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

// Each case builds its own main window on the shared fake platform and then acts through check
// boxes, fake keys or the clipboard. The window is local to the case, so it is gone before init
// replaces the platform's contents for the next one.
class WindowGlobalKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

    // Writes the settings file into the folder that also holds the fake executable path. Call it
    // before building the form, so that the window starts with these values.
    void WriteSettings(const QByteArray& text)
    {
        QFile f(dir->filePath(QStringLiteral("huebench.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // Qt Test calls this before each case, so no key state, settings file or folder is carried
    // over from the one before.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = TFakePlatform();
        platform.executablePath = dir->filePath(QStringLiteral("huebench"));
        // Keeps the configuration folder of the person running the tests out of play.
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void settingsInstallAndRemoveTheHook()
    {
        TForm_Main form(platform);
        // Both options default to on: the keys are watched and PrintScreen is taken over.
        QVERIFY(platform.keys.Running);
        QVERIFY(platform.keys.PrintTakenOver);
        QVERIFY(form.GlobalKeyHook()->CaptureAlpha);
        auto* print = Child<QCheckBox>(&form, "CheckBox_HandlePrintScreen");
        auto* copy = Child<QCheckBox>(&form, "CheckBox_HandleCopyColor");
        auto* alpha = Child<QCheckBox>(&form, "CheckBox_CaptureAlpha");
        // Each click turns an option off, and the checks follow directly: the change must reach
        // the hook at once, without a restart.
        alpha->click();
        QVERIFY(!form.GlobalKeyHook()->CaptureAlpha);
        print->click();
        // Copy color is still on and needs the keys, so only the hold on PrintScreen ends here.
        // The next click removes the last reason for the hook.
        QVERIFY(platform.keys.Running);
        QVERIFY(!platform.keys.PrintTakenOver);
        copy->click();
        QVERIFY(!platform.keys.Running);
        QVERIFY(!form.GlobalKeyHook()->HookInstalled());
    }

    void hookStaysOffWhenBothOptionsAreOff()
    {
        WriteSettings("[Settings]\nHandleCopyColor=0\nHandlePrintScreen=0\n");
        TForm_Main form(platform);
        QVERIFY(!platform.keys.Running);
        QVERIFY(!form.GlobalKeyHook()->HookInstalled());
    }

    void copyTwiceElsewhereShowsTheColor()
    {
        TForm_Main form(platform);
        // Starts on another page, so that arriving at index 0 proves a switch.
        form.TabStrip()->SetActiveTabIndex(2);
        QGuiApplication::clipboard()->setText(QStringLiteral("rgb(1, 2, 3)"));
        platform.keys.Press(VK_LCONTROL);
        // Press returns whether the key was swallowed: false for the first C, true for the second.
        QVERIFY(!platform.keys.Press(VK_KEY_C));
        platform.keys.Release(VK_KEY_C);
        QVERIFY(platform.keys.Press(VK_KEY_C));
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 0);
        // The tab strip and the page stack are checked separately, as the index alone does not
        // prove that the page is shown.
        QCOMPARE(form.Notebook()->currentWidget(), static_cast<QWidget*>(form.SelectColorPage()));
        // The test never calls show, so the window did not become visible by its doing.
        QVERIFY(form.isVisible());
        QCOMPARE(Child<QLineEdit>(&form, "Edit_R")->text(), QStringLiteral("1"));
        QCOMPARE(Child<QLineEdit>(&form, "Edit_B")->text(), QStringLiteral("3"));
    }

    void screenshotComesToTheConvertImagePage()
    {
        TForm_Main form(platform);
        TBitmap32 presented;
        // Starts as true, so the false checked at the end must have come with the delivery.
        bool presentedAlpha = true;
        // Takes the place of the step that hands the picture to the editor, and so catches what
        // would have been shown there.
        form.GlobalKeysLink()->PresentNewImage = [&](TBitmap32 image, bool hasAlpha) {
            presented = std::move(image);
            presentedAlpha = hasAlpha;
        };
        QVERIFY(platform.keys.Press(VK_SNAPSHOT));
        platform.keys.Release(VK_SNAPSHOT);
        QVERIFY(presented.Empty());  // handed over later, not inside the key event
        // The event loop runs for the first time here, and with it the delivery left over from the
        // key press.
        QTRY_VERIFY(!presented.Empty());
        QCOMPARE(presented.Width(), 64);
        QVERIFY(!presentedAlpha);
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(WindowGlobalKeysTest)
#include "window_global_keys_test.moc"
