// The marking tools on the Convert Image page: each tool's mark drawn through the view, one undo
// step per mark, the tool keys and Delete while the view has the focus, selected marks moved and
// resized, text typed in place, and the marks laid into the pixels by a crop, by Copy and by Save.
#include "app/convert_image_page.h"
#include "codecs/image_file.h"
#include "editor/image_view.h"
#include "imaging/bitmap32.h"
#include "imaging/edit_operations.h"
#include "settings/my_ini.h"
#include "support/dialog_answers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QMouseEvent>
#include <QTest>

using namespace huebench;

// Test data columns keep their values in QVariant, so an enum used with addColumn and QFETCH needs
// a metatype, declared at global scope ahead of that use.
Q_DECLARE_METATYPE(huebench::TMarkToolKind)
Q_DECLARE_METATYPE(huebench::TMarkKind)

enum class TTextEnd { Return, Escape, ClickOnPicture, FocusElsewhere };
Q_DECLARE_METATYPE(TTextEnd)

namespace {

// Turns image coordinates into the logical widget pixels that mouse events use. ImageToControl
// answers in device pixels, hence the division by the ratio: at a ratio of 2, control position 60
// becomes 30. The result is rounded to a whole pixel, so a fraction of an image pixel survives
// only when the zoom maps it to a whole one.
QPoint At(TImageView& view, double x, double y)
{
    const TFloatPoint d = view.Zoom().ImageToControl(x, y);
    const double dpr = view.devicePixelRatioF();
    return QPoint(int(std::lround(d.X / dpr)), int(std::lround(d.Y / dpr)));
}

// Press, one move and release, delivered synchronously, so the result can be checked as soon as
// this returns.
void Drag(TImageView& view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    // The move is built by hand so that it reports the left button as held: no button changes
    // during a move, hence NoButton first and LeftButton as the state.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view.mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

// A host with fixed colors that answers message dialogs with No at once, so none can block a test.
// The page keeps only a pointer to it, so a test must reset the host to null before its local
// object goes away.
struct TColorHost : TConvertImagePageHost {
    QMessageBox::StandardButton ShowMessageDialog(const QString&, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    // The alpha byte is zero on purpose: the tests expect this color to come out opaque, as
    // 0xFF12AB34.
    TColor32 EditedColor() const override { return 0x0012AB34; }
    // The second entry repeats the edited color apart from its alpha, and the third is half
    // transparent, so both the dropping of repeats and the forcing to opaque are exercised.
    std::vector<TColor32> RecentColors() const override { return {0xFF00FF00u, 0xFF12AB34u, 0x80654321u}; }
};

}  // namespace

// Qt Test calls init before each test function and again before each data row, so marks, undo
// steps and tool choice don't carry over from one case to the next.
class MarksTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<TMyIniFile> store;  // outlives the page that saves through it
    std::unique_ptr<TConvertImagePage> page;

    TImageView& View() { return *page->View(); }
    // Read-only access. A test that has to change the document directly, such as to set a
    // selection, goes through page->Editor().Document().
    const TImageDocument& Doc() { return page->Document(); }

private slots:
    void init()
    {
        page = std::make_unique<TConvertImagePage>();
        page->resize(500, 400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The starting picture is 60 by 40 opaque white pixels. Coordinates and expected colors in
        // the tests below rely on that size and color.
        QVERIFY(page->Editor().NewImage(TDiscardReason::NewImage,
                                        TNewImage{TBitmap32(60, 40, 0xFFFFFFFF), false, std::string(), false}));
        View().ActualSize();
        // Lets pending layout and paint events run before a test starts converting coordinates
        // through the view's zoom.
        QApplication::processEvents();
    }

    // Clicks with the text tool at (10, 12) and types; the line edit that appeared in place.
    QLineEdit* TypeText(const QString& text)
    {
        page->SelectMarkTool(TMarkToolKind::Text);
        QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, At(View(), 10, 12));
        QLineEdit* edit = page->MarkTool()->TextEditor();
        // A missing editor is handed back as null for the caller to check, because QVERIFY returns
        // without a value and can't be used in a function that returns a pointer.
        if (edit) {
            edit->setFocus();
            QTest::keyClicks(edit, text);
        }
        return edit;
    }

    // Only tools that draw by dragging are listed. Step and text marks are made by a click and
    // have tests of their own.
    void eachToolDrawsOneUndoableMark_data()
    {
        QTest::addColumn<TMarkToolKind>("tool");
        QTest::addColumn<TMarkKind>("kind");
        QTest::newRow("arrow") << TMarkToolKind::Arrow << TMarkKind::Arrow;
        QTest::newRow("line") << TMarkToolKind::Line << TMarkKind::Line;
        QTest::newRow("rectangle") << TMarkToolKind::Rectangle << TMarkKind::Rectangle;
        QTest::newRow("ellipse") << TMarkToolKind::Ellipse << TMarkKind::Ellipse;
        QTest::newRow("pen") << TMarkToolKind::Pen << TMarkKind::Pen;
        QTest::newRow("highlighter") << TMarkToolKind::Highlight << TMarkKind::Highlight;
        QTest::newRow("pixelate") << TMarkToolKind::Pixelate << TMarkKind::Pixelate;
        QTest::newRow("blur") << TMarkToolKind::Blur << TMarkKind::Blur;
    }
    void eachToolDrawsOneUndoableMark()
    {
        QFETCH(TMarkToolKind, tool);
        QFETCH(TMarkKind, kind);
        // A copy of the pixels, compared after the drag to show that the mark lives beside the
        // bitmap and not in it.
        const TBitmap32 before = Doc().Bitmap();
        page->SelectMarkTool(tool);
        Drag(View(), At(View(), 10, 10), At(View(), 30, 25));
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        QVERIFY(Doc().Marks()[0].Kind == kind);
        if (kind == TMarkKind::Rectangle)
            QVERIFY(Doc().Marks()[0].Rect == (TFloatRect{10, 10, 30, 25}));
        // Editable marks leave the pixels alone, and each is one step.
        QVERIFY(Doc().Bitmap() == before);
        QVERIFY(Doc().ImageModified());
        // The mark is the only step, so undoing it must also bring the document back to
        // unmodified, not merely remove the mark.
        QVERIFY(page->Editor().Undo());
        QVERIFY(Doc().Marks().empty());
        QVERIFY(!Doc().ImageModified());
        QVERIFY(page->Editor().Redo());
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
    }

    void keysStepsDeleteAndMove()
    {
        View().setFocus();
        QTest::keyClick(&View(), Qt::Key_N);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Step);
        // The clicks are 30 image pixels apart, so the second makes a new mark instead of hitting
        // the first. Numbers follow the order of drawing.
        for (int x : {10, 40}) {
            QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, At(View(), x, 20));
        }
        QCOMPARE(Doc().Marks().size(), std::size_t(2));
        QCOMPARE(Doc().Marks()[0].Number, 1);
        QCOMPARE(Doc().Marks()[1].Number, 2);
        // Delete takes the selected (last drawn) mark; the next step number follows what is left.
        View().setFocus();
        QTest::keyClick(&View(), Qt::Key_Delete);
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        // With number 2 deleted only number 1 remains, so the next is 2 again and not 3.
        QCOMPARE(page->MarkTool()->NextStepNumber(), 2);

        QTest::keyClick(&View(), Qt::Key_R);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Rectangle);
        // The rectangle stays clear of the remaining step mark at (10, 20). Its left side runs
        // from y 2 to 36 with the middle at 19, so the later press at y 10 falls between the
        // corner and the middle handle.
        Drag(View(), At(View(), 32, 2), At(View(), 56, 36));
        QCOMPARE(Doc().Marks().size(), std::size_t(2));
        const TFloatRect r = Doc().Marks().back().Rect;
        // Pressing on the rectangle's side (away from its handles) moves it as a whole.
        Drag(View(), At(View(), 32, 10), At(View(), 37, 12));
        // Both edges shift by the same amount, giving 37, 4, 61, 38. The right edge ends beyond
        // the picture's width of 60, so a move is not clamped to the picture.
        QVERIFY(Doc().Marks().back().Rect == (TFloatRect{r.Left + 5, r.Top + 2, r.Right + 5, r.Bottom + 2}));
        // The rectangle tool is still chosen, yet pressing on an existing mark moves it and draws
        // no third one.
        QCOMPARE(Doc().Marks().size(), std::size_t(2));

        QTest::keyClick(&View(), Qt::Key_S);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Selection);
        // A letter with Ctrl is the window's, not a tool's.
        QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Selection);
    }

    void textIsTypedInPlace_data()
    {
        QTest::addColumn<TTextEnd>("end");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Return") << TTextEnd::Return << true;
        QTest::newRow("Escape gives up") << TTextEnd::Escape << false;
        QTest::newRow("click elsewhere on the picture") << TTextEnd::ClickOnPicture << true;
        QTest::newRow("focus to another control") << TTextEnd::FocusElsewhere << true;
    }
    void textIsTypedInPlace()
    {
        QFETCH(TTextEnd, end);
        QFETCH(bool, kept);
        // A widget gets keyboard focus only in an active window, and both the typing and the focus
        // row depend on real focus changes.
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // Letters, digits and signs are mixed so that a key taken from the editor as a shortcut
        // would leave a gap in the text compared at the end.
        QLineEdit* edit = TypeText(QStringLiteral("Hi, x-1 = y*2/3"));
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        QTRY_VERIFY(edit->hasFocus());
        // Text being typed is not a mark yet; it becomes one when the editing ends.
        QVERIFY(Doc().Marks().empty());
        switch (end) {
        case TTextEnd::Return:
            QTest::keyClick(edit, Qt::Key_Return);
            break;
        case TTextEnd::Escape:
            QTest::keyClick(edit, Qt::Key_Escape);
            break;
        case TTextEnd::ClickOnPicture:
            QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, At(View(), 40, 30));
            break;
        case TTextEnd::FocusElsewhere:
            // Nothing is typed or clicked here: the editor's loss of focus alone has to finish the
            // text.
            page->findChild<QSpinBox*>(QStringLiteral("SpinEdit_MarkWidth"))->setFocus();
            break;
        }
        // The editor must be hidden by the time the key, click or focus call returns. This is also
        // the last use of the pointer, ahead of the event processing that follows.
        QVERIFY(!edit->isVisible());
        QApplication::processEvents();
        if (!kept) {
            QVERIFY(Doc().Marks().empty());
            QVERIFY(!Doc().ImageModified());
            return;
        }
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        const TMark& m = Doc().Marks()[0];
        QVERIFY(m.Kind == TMarkKind::Text);
        QCOMPARE(QString::fromStdString(m.Text), QStringLiteral("Hi, x-1 = y*2/3"));
        // The mark is anchored at the image point that TypeText clicked.
        QVERIFY((m.Points == std::vector<TFloatPoint>{TFloatPoint{10, 12}}));
        // One step takes the whole text back.
        QVERIFY(page->Editor().Undo());
        QVERIFY(Doc().Marks().empty());
        QVERIFY(!Doc().ImageModified());
    }

    // Save while the text is still being typed: the file holds the letters.
    void saveWhileTypingSavesTheText()
    {
        const QString file = dir.filePath(QStringLiteral("marked.png"));
        TDialogAnswers answers;
        // Stands in for the user in the file dialog: picks the path in the temporary folder and
        // accepts.
        answers.File = [&file](QFileDialog& d) {
            d.selectFile(file);
            return int(QDialog::Accepted);
        };
        store = std::make_unique<TMyIniFile>(false, dir.filePath(QStringLiteral("t.ini")).toStdString());
        page->Commands()->LoadSettings(*store);
        // std::ref lets the page call this very object instead of a copy. The object is local, so
        // DialogExec is cleared again right after the save.
        page->Commands()->DialogExec = std::ref(answers);
        page->SetPenColor(0xFF000000);
        const TBitmap32 white = Doc().Bitmap();
        QVERIFY(TypeText(QStringLiteral("WWW")));
        // Triggered with the editor still open, so saving itself has to finish the text and lay it
        // into the pixels first.
        page->Action(TImageCommand::Save)->trigger();
        page->Commands()->DialogExec = nullptr;
        TLoadedImage saved;
        QVERIFY(LoadImageFile(file.toStdString(), saved));
        int dark = 0;
        for (int y = 0; y < saved.Bitmap.Height(); ++y)
            for (int x = 0; x < saved.Bitmap.Width(); ++x)
                dark += (saved.Bitmap.Pixel(x, y) & 0xFFu) < 0x80;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QVERIFY(!page->MarkTool()->TextEditor());
        QVERIFY(Doc().Marks().empty());
        // Saving flattens the document too, so it matches the file just written and holds no
        // marks.
        QVERIFY(Doc().Bitmap() == saved.Bitmap);
        QVERIFY(!(Doc().Bitmap() == white));
    }

    // Another image while a text is typed: the text is a change to ask about, kept with its picture
    // on No, gone with it on Yes (never moved onto the new picture).
    void anotherImageWhileTypingAsksFirst_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void anotherImageWhileTypingAsksFirst()
    {
        QFETCH(bool, discard);
        int asked = 0;
        // The answer true means discard. The counter shows whether the question came up and how
        // often.
        page->Editor().SetQuestion([&](const QString&) {
            ++asked;
            return discard;
        });
        QVERIFY(TypeText(QStringLiteral("here")));
        const bool replaced = page->Editor().NewImage(
            TDiscardReason::Screenshot, TNewImage{TBitmap32(20, 20, 0xFF000000), false, std::string(), false});
        QCOMPARE(replaced, discard);
        // Finishing the open text and replacing the picture must together raise one question, not
        // two.
        QCOMPARE(asked, 1);
        QApplication::processEvents();
        QVERIFY(!page->MarkTool()->TextEditor());
        QCOMPARE(Doc().Width(), discard ? 20 : 60);
        QCOMPARE(Doc().Marks().size(), std::size_t(discard ? 0 : 1));
    }

    // At 200 % a handle dragged by 2n view pixels moves its edges by n image pixels.
    void draggingAHandleResizesTheMark_data()
    {
        QTest::addColumn<QPointF>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("rect");
        // The expected rectangle is given as x, y, width and height: right 36 and bottom 29 with
        // the corner at (10, 10) make 26 by 19.
        QTest::newRow("bottom-right corner") << QPointF(30, 25) << QPointF(36, 29) << QRectF(10, 10, 26, 19);
        // A side handle follows one axis only: the drag also goes from y 17.5 to 20, but the
        // height stays 15.
        QTest::newRow("left side") << QPointF(10, 17.5) << QPointF(4, 20) << QRectF(4, 10, 26, 15);
        // The top is pulled to 32, below the bottom at 25. The edges swap, so the rectangle runs
        // from 25 to 32 and keeps a positive height of 7.
        QTest::newRow("top past the bottom") << QPointF(20, 10) << QPointF(20, 32) << QRectF(10, 25, 20, 7);
        // Half image pixels are whole view pixels at this zoom, so the edges can land on 12.5 and
        // 11.5 exactly.
        QTest::newRow("top-left corner") << QPointF(10, 10) << QPointF(12.5, 11.5) << QRectF(12.5, 11.5, 17.5, 13.5);
    }
    void draggingAHandleResizesTheMark()
    {
        QFETCH(QPointF, handle);
        QFETCH(QPointF, to);
        QFETCH(QRectF, rect);
        // If the view refuses to zoom in further, QVERIFY ends the test, so the loop can't run
        // forever.
        while (View().Scale() < 2.0f)
            QVERIFY(View().ZoomIn());
        QCOMPARE(View().Scale(), 2.0f);
        page->SelectMarkTool(TMarkToolKind::Rectangle);
        Drag(View(), At(View(), 10, 10), At(View(), 30, 25));
        const TFloatRect drawn{10, 10, 30, 25};
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        QVERIFY(Doc().Marks()[0].Rect == drawn);
        Drag(View(), At(View(), handle.x(), handle.y()), At(View(), to.x(), to.y()));
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        const TFloatRect r = Doc().Marks()[0].Rect;
        QCOMPARE(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)), rect);
        // The resize is a step of its own: undoing it restores the drawn size and leaves the mark
        // in place.
        QVERIFY(page->Editor().Undo());
        QVERIFY(Doc().Marks()[0].Rect == drawn);
    }

    void thePenStartsWithTheCurrentColor()
    {
        TColorHost host;
        page->SetHost(&host);
        page->SelectMarkTool(TMarkToolKind::Arrow);
        QCOMPARE(page->MarkTool()->Pen.Color, TColor32(0xFF12AB34));
        page->SetHost(nullptr);
    }

    // The menu offers the current color, then the recent ones (opaque, each once), then plain ones.
    void thePenColorMenuHoldsTheRecentColors()
    {
        TColorHost host;
        page->SetHost(&host);
        QStringList offered;
        // The list is read straight after the click, so it has to be filled while the click is
        // still being handled. Set up beforehand, the timer fires inside the open menu's event
        // loop.
        QTimer::singleShot(0, this, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                offered << a->text();
            // Closing the menu ends its loop and lets the mouseClick below return.
            menu->close();
        });
        auto* button = page->findChild<QWidget*>(QStringLiteral("Button_MarkColor"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(offered.size() >= 3);
        // The edited color comes first, then 0xFF00FF00; the repeat of 12AB34 is skipped, and
        // 0x80654321 loses its transparency.
        QCOMPARE(offered.mid(0, 3), (QStringList{"#12AB34", "#00FF00", "#654321"}));
        // Counted over the whole menu, so the plain colors must not repeat it either.
        QCOMPARE(offered.count(QStringLiteral("#12AB34")), 1);
        page->SetHost(nullptr);
    }

    // The cell box sets the cell of new pixelate and blur marks, and of the selected one.
    void theCellBoxSetsPixelateAndBlurCells()
    {
        auto* cell = page->findChild<QSpinBox*>(QStringLiteral("SpinEdit_MarkCell"));
        QVERIFY(cell);
        QCOMPARE(cell->value(), 12);
        cell->setValue(6);
        page->SelectMarkTool(TMarkToolKind::Pixelate);
        Drag(View(), At(View(), 10, 10), At(View(), 30, 25));
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        QCOMPARE(Doc().Marks()[0].Cell, 6);
        // The mark just drawn is still selected, so the new value reaches it as well, as a
        // separate undo step that leads back to 6.
        cell->setValue(9);
        QCOMPARE(Doc().Marks()[0].Cell, 9);
        QVERIFY(page->Editor().Undo());
        QCOMPARE(Doc().Marks()[0].Cell, 6);
    }

    void cropAndCopyLayTheMarksIntoThePixels()
    {
        page->SetPenColor(0xFFFF0000);
        page->MarkTool()->Pen.Filled = true;
        page->SelectMarkTool(TMarkToolKind::Rectangle);
        Drag(View(), At(View(), 10, 10), At(View(), 30, 25));
        // Left, top, right and bottom: the selection is 35 by 25 pixels and encloses the whole
        // mark.
        page->Editor().Document().SetSelection({5, 5, 40, 30});
        page->Editor().Document().SetSelectionVisible(true);
        QVERIFY(page->Editor().Apply(TEditOperation::Crop(Doc().SelectionPixels())));
        QVERIFY(Doc().Marks().empty());
        QCOMPARE(Doc().Width(), 35);
        // After the crop, (10, 10) is the old (15, 15) inside the filled mark, and (2, 2) is the
        // old (7, 7) outside it.
        QCOMPARE(Doc().Bitmap().Pixel(10, 10), TColor32(0xFFFF0000));
        QCOMPARE(Doc().Bitmap().Pixel(2, 2), TColor32(0xFFFFFFFF));
        // Undo takes the crop back, then the marks come back out of the pixels.
        QVERIFY(page->Editor().Undo());
        QVERIFY(page->Editor().Undo());
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        QCOMPARE(Doc().Bitmap().Pixel(15, 15), TColor32(0xFFFFFFFF));

        // Copy lays the marks into the document's own pixels as well, which is what is checked
        // here, not the clipboard.
        page->Action(TImageCommand::Copy)->trigger();
        QVERIFY(Doc().Marks().empty());
        QCOMPARE(Doc().Bitmap().Pixel(15, 15), TColor32(0xFFFF0000));
    }
};

// Creates the QApplication and runs the test slots. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MarksTest)
#include "marks_test.moc"
