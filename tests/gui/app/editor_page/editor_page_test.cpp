// The editing commands in the program's window: the toolbar buttons and the undo keys reach them,
// files dropped on the window open, and closing a modified image asks first.
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "codecs/image_file.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace huebench;

// Tests editing from the outside, by button clicks, key strokes and drop events sent to the main
// window, and reads the results from the page's document. Each test starts with a small PNG
// written by init() in its own directory. The image is wider than high and its pixels differ by
// position, so a rotation shows in the width and undo or redo can be checked by comparing whole
// bitmaps.
class EditorPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

    static TBitmap32 Numbered(int w, int h)
    {
        TBitmap32 b(w, h);
        // Steps of 30 keep neighbors well apart: at 5 x 3 the largest values are 120 and 60. From
        // x = 9 on, 270 would wrap to 14 in the 8-bit channel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, MakeColor32(std::uint8_t(x * 30), std::uint8_t(y * 30), 9));
        return b;
    }

    static void Click(TMyButton* b)
    {
        const QPoint mid = b->rect().center();
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, mid);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, mid);
    }

    static void Key(TForm_Main& form, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        // Keys go to the focused widget, as from a real keyboard, but only if it belongs to this
        // form; with no focus or another window's, the form gets them directly.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &form ? focus : static_cast<QWidget*>(&form), key, mods);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = FakePlatformIn(*dir);
        // If the file cannot be written, the failed check in init() makes Qt Test skip the test
        // itself.
        QCOMPARE(SaveImageAs(dir->filePath(QStringLiteral("a.png")).toStdString(), Numbered(5, 3), false, {}),
                 TSaveResult::Ok);
    }

    void toolbarAndUndoKeysReachTheCommands()
    {
        TForm_Main form(platform);
        form.show();
        // Waits for an active window, not just a visible one, because the key strokes below depend
        // on where the focus is.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TConvertImagePage* page = form.ConvertImagePage();
        QVERIFY(Child<TMyButton>(page, "Button_Open")->isEnabled());
        QVERIFY(!Child<TMyButton>(page, "Button_Rotate")->isEnabled());
        form.TabStrip()->SetActiveTabIndex(1);
        QVERIFY(page->Commands()->LoadImageFile(dir->filePath(QStringLiteral("a.png"))));
        for (const char* name : {"Button_Save", "Button_Crop", "Button_Resize", "Button_Rotate",
                                 "Button_FlipHorz", "Button_FlipVert", "Button_Close"})
            QVERIFY2(Child<TMyButton>(page, name)->isEnabled(), name);

        // A copy, since the edits below change the document's bitmap.
        const TBitmap32 original = page->Document().Bitmap();
        Click(Child<TMyButton>(page, "Button_Rotate"));
        // Turning 5 x 3 by a quarter makes the width 3.
        QCOMPARE(page->Document().Width(), 3);
        QVERIFY(page->Document().ImageModified());
        Click(Child<TMyButton>(page, "Button_FlipHorz"));
        const TBitmap32 edited = page->Document().Bitmap();

        Key(form, Qt::Key_Z, Qt::ControlModifier);
        // The first undo takes back only the flip; the rotation still differs from the file.
        QVERIFY(page->Document().ImageModified());
        Key(form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->Document().Bitmap(), original);
        // Back at the file as opened: nothing unsaved.
        QVERIFY(!page->Document().ImageModified());
        // Both redo shortcuts are used, one for each edit: Ctrl+Y brings back the rotation and
        // Ctrl+Shift+Z the flip.
        Key(form, Qt::Key_Y, Qt::ControlModifier);
        Key(form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(page->Document().Bitmap(), edited);

        QVERIFY(page->Document().ImageModified());
        // Close asks first; No keeps the image, Yes closes it.
        QStringList asked;
        QMessageBox::StandardButton answer = QMessageBox::No;
        // The answer is captured by reference, so changing the variable later is enough to turn
        // the next No into a Yes.
        form.MessageDialogExec = [&](TMessageDialog& d) {
            asked << d.MessageLabel()->text();
            return answer;
        };
        Click(Child<TMyButton>(page, "Button_Close"));
        // Exactly one question, and after No the image is still there.
        QCOMPARE(asked.size(), 1);
        QVERIFY(!page->Document().Empty());
        answer = QMessageBox::Yes;
        Click(Child<TMyButton>(page, "Button_Close"));
        QVERIFY(page->Document().Empty());
        QVERIFY(!Child<TMyButton>(page, "Button_Rotate")->isEnabled());
        // Nothing to undo once the image is gone.
        Key(form, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(page->Document().Empty());
    }

    void droppedFilesOpenTheFirstOnTheConvertImagePage()
    {
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 0);
        QMimeData data;
        // The second file does not exist, but only the first is opened, so it does no harm.
        data.setUrls({QUrl::fromLocalFile(dir->filePath(QStringLiteral("a.png"))),
                      QUrl::fromLocalFile(dir->filePath(QStringLiteral("missing.png")))});
        const QPoint at(100, 100);
        // Qt delivers a drop only where the drag was accepted on entering, so the enter event
        // comes first and its acceptance is checked.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // Checked without waiting: the file is loaded while the drop event is handled. PNG is
        // lossless, so the pixels equal those init() saved.
        QCOMPARE(form.ConvertImagePage()->Document().Bitmap(), Numbered(5, 3));
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
    }
};

QTEST_MAIN(EditorPageTest)
#include "editor_page_test.moc"
