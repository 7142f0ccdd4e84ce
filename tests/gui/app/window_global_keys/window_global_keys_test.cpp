// The main window with the global keys: the Settings options install and remove the hook, Ctrl+C+C
// in another program takes the clipboard's color onto the Select Color page, and a screenshot
// comes to the Convert Image page after the key event.
#include "app/convert_image_page.h"
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/select_color_page.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "editor/image_document.h"
#include "support/fake_platform.h"
#include "support/find_child.h"
#include "system/clip_mon.h"
#include "system/clipboard_formats.h"
#include "system/global_keys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

// The tests each build a TForm_Main on a fake platform, drive it through fake key presses, child
// controls looked up by name, or new clipboard contents, and read the outcome from the form, the
// fake or the clipboard. Qt Test calls init before each test, so directory and platform start
// fresh. The clipboard belongs to the whole process and outlives a single test, so tests that read
// it put their own contents there first. Effects that arrive through the event loop are awaited
// with the QTRY macros, while plain QVERIFY and QCOMPARE demand a result at once.
class WindowGlobalKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

    // Call this before constructing the form, which picks up its options at that point. A failed
    // QVERIFY here records the failure but returns only from this helper, so the calling test
    // still runs on. The file is closed, and so flushed, when f goes out of scope.
    void WriteSettings(const QByteArray& text)
    {
        QFile f(dir->filePath(QStringLiteral("huebench.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // This comes after the directory is made because the platform is built from it. The
        // previous test's form was a local, so it is already gone when its platform is
        // overwritten.
        platform = FakePlatformIn(*dir);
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
        alpha->click();
        QVERIFY(!form.GlobalKeyHook()->CaptureAlpha);
        // One option is still on, so the hook must keep running and only the PrintScreen takeover
        // ends. The later click on the copy option removes the last reason for the hook.
        print->click();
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
        // Starting on another tab makes the later check for index 0 prove a real switch.
        form.TabStrip()->SetActiveTabIndex(2);
        QGuiApplication::clipboard()->setText(QStringLiteral("rgb(1, 2, 3)"));
        platform.keys.Press(VK_LCONTROL);
        // Ctrl stays down throughout, and releasing C in between makes two separate presses. Press
        // must return false for the first C and true for the second, which completes the gesture.
        QVERIFY(!platform.keys.Press(VK_KEY_C));
        platform.keys.Release(VK_KEY_C);
        QVERIFY(platform.keys.Press(VK_KEY_C));
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 0);
        QCOMPARE(form.Notebook()->currentWidget(), static_cast<QWidget*>(form.SelectColorPage()));
        QVERIFY(form.isVisible());
        // The first and last channels differ, so swapped red and blue would show up here.
        QCOMPARE(Child<QLineEdit>(&form, "Edit_R")->text(), QStringLiteral("1"));
        QCOMPARE(Child<QLineEdit>(&form, "Edit_B")->text(), QStringLiteral("3"));
    }

    void screenshotComesToTheEditorAsANewUnsavedImage()
    {
        TForm_Main form(platform);
        const TImageDocument& doc = form.ConvertImagePage()->Document();
        QVERIFY(platform.keys.Press(VK_SNAPSHOT));
        platform.keys.Release(VK_SNAPSHOT);
        QVERIFY(doc.Bitmap().Empty());  // handed over later, not inside the key event
        QTRY_VERIFY(!doc.Bitmap().Empty());
        QVERIFY(doc.Bitmap() == platform.capture.Screen);
        QVERIFY(!doc.ImageHasAlpha());
        QVERIFY(doc.ImageModified());
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QVERIFY(form.isVisible());

        // The screenshot is unsaved: the next one asks first, and No keeps the image.
        int asked = 0;
        // The handler answers in place of a real modal dialog, which would block the test, and
        // counts how often it was asked.
        form.MessageDialogExec = [&](TMessageDialog&) {
            ++asked;
            return QMessageBox::No;
        };
        // The second screen is 10 pixels wide, so a document width still at 64 shows that the
        // first screenshot was kept.
        platform.capture.Screen.SetSize(10, 10, 0xFFFFFFFF);
        platform.keys.Press(VK_SNAPSHOT);
        platform.keys.Release(VK_SNAPSHOT);
        QTRY_COMPARE(asked, 1);
        // The count rises while the question is still being answered. Waiting for the busy flag to
        // clear lets the refusal finish before the width is checked.
        QTRY_VERIFY(!form.GlobalKeyHook()->CaptureBusy);
        QCOMPARE(doc.Width(), 64);
    }

    void pasteButtonFollowsTheClipboard()
    {
        TForm_Main form(platform);
        auto* paste = Child<TMyButton>(&form, "Button_Paste");
        QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
        QTRY_VERIFY(!paste->isEnabled());
        // The clipboard takes ownership of the mime data, so the test does not delete it.
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(TBitmap32(2, 2, 0x80112233), true));
        QTRY_VERIFY(paste->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTRY_VERIFY(!paste->isEnabled());
    }

    void copyAndPasteKeepTransparencyAndTheSelection()
    {
        TForm_Main form(platform);
        TConvertImagePage* page = form.ConvertImagePage();
        TBitmap32 image(4, 3, 0xFF0000FF);
        // This is the only pixel that differs from the fill, and its top byte is 0x40 instead of
        // 0xFF, so it marks both position and transparency.
        image.SetPixel(1, 1, 0x40FF0000);
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(image, true));
        QTRY_VERIFY(Child<TMyButton>(&form, "Button_Paste")->isEnabled());
        Child<TMyButton>(&form, "Button_Paste")->OnClick(nullptr);
        QVERIFY(page->Document().Bitmap() == image);
        QVERIFY(page->Document().ImageHasAlpha());
        QVERIFY(page->Document().ImageModified());

        // A shown selection: just its rectangle is copied.
        page->Editor().Document().SetSelection(TFloatRect{1, 1, 3, 3});
        page->Editor().Document().SetSelectionVisible(true);
        Child<TMyButton>(&form, "Button_Copy")->OnClick(nullptr);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QLatin1String(kAlphaBitmapMime)));
        std::optional<TPastedImage> copied = ReadClipboardImage(data);
        QVERIFY(copied);
        // The selection runs from 1 up to but not including 3 on both axes, giving 2 by 2 pixels.
        // Image pixel (1, 1) therefore becomes pixel (0, 0) of the copy.
        QCOMPARE(copied->Bitmap.Width(), 2);
        QCOMPARE(copied->Bitmap.Height(), 2);
        QCOMPARE(copied->Bitmap.Pixel(0, 0), 0x40FF0000u);
    }

    void ctrlVAndCtrlCOnTheConvertImagePage()
    {
        TForm_Main form(platform);
        form.show();
        QApplication::setActiveWindow(&form);
        // Keyboard focus depends on an active window, so this must succeed before the focus is
        // cleared and keys are sent.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.TabStrip()->SetActiveTabIndex(1);
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();  // the keys go to the window itself
        const TBitmap32 image(2, 2, 0x20304050);
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(image, true));
        QTRY_VERIFY(Child<TMyButton>(&form, "Button_Paste")->isEnabled());
        QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(form.ConvertImagePage()->Document().Bitmap() == image);
        // The text displaces the original picture, so an image found after Ctrl+C can only have
        // come from the document.
        QGuiApplication::clipboard()->setText(QStringLiteral("replaced"));
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        std::optional<TPastedImage> copied = ReadClipboardImage(QGuiApplication::clipboard()->mimeData());
        QVERIFY(copied);
        QVERIFY(copied->Bitmap == image);
    }

    void pasteOverUnsavedChangesAsksAndRechecksTheClipboard()
    {
        TForm_Main form(platform);
        TConvertImagePage* page = form.ConvertImagePage();
        const TBitmap32 first(3, 3, 0xFF00FF00);
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(first, false));
        QTRY_VERIFY(Child<TMyButton>(&form, "Button_Paste")->isEnabled());
        // This first paste leaves the document modified, which is what makes the following pastes
        // ask.
        page->PasteImage();
        QVERIFY(page->Document().ImageModified());

        // The new picture is 5 wide and the current one 3, so the width tells which of them the
        // document holds.
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(TBitmap32(5, 5, 0xFF000000), false));
        QTRY_VERIFY(Child<TMyButton>(&form, "Button_Paste")->isEnabled());
        form.MessageDialogExec = [](TMessageDialog&) { return QMessageBox::No; };
        page->PasteImage();
        QCOMPARE(page->Document().Width(), 3);
        // The clipboard loses its picture while the question is open: Yes does nothing.
        form.MessageDialogExec = [](TMessageDialog&) {
            QGuiApplication::clipboard()->setText(QStringLiteral("no picture now"));
            return QMessageBox::Yes;
        };
        // A width of 3 shows that the 5-wide picture, present when the paste began, was not used
        // after the answer.
        page->PasteImage();
        QCOMPARE(page->Document().Width(), 3);
    }
};

// The macro supplies main with an application object. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(WindowGlobalKeysTest)
#include "window_global_keys_test.moc"
