// The program started with an image file: it opens in the editor once the window runs, and an
// unreadable one gives "Cannot open image." and leaves the placeholder.
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "controls/my_tabs.h"
#include "controls/screen_cursors.h"
#include "editor/image_view.h"
#include "support/fake_platform.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace huebench;

// Runs the whole main window on a fake platform, once with a readable file as its argument, once
// with an unreadable one and once with none. Arguments have to be set before the form is built,
// and the file opens only when events run after showing, so the results are polled. The key test
// puts in an image itself and calls the form's key handlers, following their effect on the view's
// zoom, scroll position, cursor and selection.
class StartupFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Replacing the whole platform also drops the arguments an earlier test set.
        platform = FakePlatformIn(*dir);
    }

    void commandLineFileOpensInTheEditor()
    {
        const QString png = QStringLiteral(HUEBENCH_TEST_DATA "/codecs/pal8-trns.png");
        platform.arguments = {png};
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TConvertImagePage* page = form.ConvertImagePage();
        QTRY_COMPARE(page->Document().Width(), 4);
        // Tab 1 holds the editor; nothing in the test selects it, so opening the file must have
        // done so.
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QVERIFY(page->View()->isVisible());
        QVERIFY(page->Document().ImageHasAlpha());
        QVERIFY(!page->Document().ImageModified());
        QCOMPARE(QString::fromStdString(page->Document().ImageFileName()), png);
        QVERIFY(page->View()->IsBestFit());  // the setting's default
    }

    // The window's keys reach the view: arrows, the zoom keys, Ctrl+A, Ctrl's hand and Escape during
    // a selection drag.
    void keysWorkOnTheView()
    {
        TForm_Main form(platform);
        form.resize(800, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.TabStrip()->SetActiveTabIndex(1);
        TConvertImagePage* page = form.ConvertImagePage();
        TImageView* view = page->View();
        // Larger than the view in both directions, so at 100 % there is room to scroll right and
        // down.
        page->Editor().NewImage(TDiscardReason::Screenshot, TNewImage{TBitmap32(3000, 2000, 0xFF204060), false, {}, true});
        QVERIFY(view->IsBestFit());
        // Calls the form's handler with plain key codes, so neither keyboard focus nor the
        // translation from Qt's keys plays a part.
        const auto key = [&form](int code, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            form.FormKeyDown(code, mods);
        };
        key(111);  // numeric keypad /
        QCOMPARE(view->Scale(), 1.0f);
        // Read after the switch to 100 %, since the arrows are measured from there: each moves the
        // picture 16 pixels.
        const int x = view->Zoom().ScrollX(), y = view->Zoom().ScrollY();
        key(39);  // Right
        key(40);  // Down
        QCOMPARE(view->Zoom().ScrollX(), x + 16);
        QCOMPARE(view->Zoom().ScrollY(), y + 16);
        key(107);  // numeric keypad +
        QCOMPARE(view->Scale(), 2.0f);
        key(106);  // numeric keypad *
        QVERIFY(view->IsBestFit());

        key(65, Qt::ControlModifier);
        // Right and bottom are exclusive edges, so this is the whole 3000 x 2000 image.
        QCOMPARE(page->Document().Selection(), (TFloatRect{0, 0, 3000, 2000}));
        QVERIFY(page->Document().SelectionVisible());

        QCursor::setPos(view->mapToGlobal(view->rect().center()));
        key(17, Qt::ControlModifier);
        QVERIFY(view->CtrlHeld());
        QVERIFY(!view->cursor().pixmap().isNull());
        // Equal cache keys mean the very same pixmap, not just one that looks alike.
        QCOMPARE(view->cursor().pixmap().cacheKey(), form.Cursors().Cursor(crDrag1).pixmap().cacheKey());
        int ctrl = 17;
        form.FormKeyUp(ctrl, Qt::NoModifier);
        QVERIFY(!view->CtrlHeld());
        QCOMPARE(view->cursor().pixmap().cacheKey(), form.Cursors().Cursor(crCross).pixmap().cacheKey());

        // Escape while a selection is drawn brings back the one before and keeps the window.
        const QPoint mid = view->rect().center();
        // The drag goes through the view's own handlers and stays open, with no mouse up, so that
        // Escape arrives in the middle of it.
        view->ImageViewMouseDown(Qt::LeftButton, Qt::NoModifier, mid, view->LayerAt(mid));
        view->ImageViewMouseMove(Qt::NoModifier, mid + QPoint(30, 30), nullptr);
        // Without a drag really under way, the checks after Escape would prove nothing.
        QVERIFY(view->ToolDragging());
        key(27);
        QVERIFY(!view->ToolDragging());
        // The rectangle Ctrl+A made earlier is the one that has to return.
        QCOMPARE(page->Document().Selection(), (TFloatRect{0, 0, 3000, 2000}));
        QVERIFY(form.isVisible());
    }

    void unreadableFileSaysSoAndKeepsThePlaceholder()
    {
        platform.arguments = {QStringLiteral(HUEBENCH_TEST_DATA "/codecs/garbage.bin")};
        TForm_Main form(platform);
        QStringList messages;
        // Notes the text and answers at once in place of a modal dialog, which would block the
        // event loop the test is waiting on.
        form.MessageDialogExec = [&](TMessageDialog& dialog) {
            messages << dialog.MessageLabel()->text();
            return QMessageBox::Ok;
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Compares the whole list, so a different text or a second message already there does not
        // match.
        QTRY_COMPARE(messages, QStringList{QStringLiteral("Cannot open image.")});
        QVERIFY(form.ConvertImagePage()->Document().Empty());
        QVERIFY(!form.ConvertImagePage()->View()->isVisible());
    }
};

QTEST_MAIN(StartupFileTest)
#include "startup_file_test.moc"
