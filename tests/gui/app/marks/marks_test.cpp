// The marking tools on the Convert Image page: each tool's mark drawn through the view, one undo
// step per mark, the tool keys and Delete while the view has the focus, selected marks moved, and
// the marks laid into the pixels by a crop and by Copy.
#include "app/convert_image_page.h"
#include "editor/image_view.h"
#include "imaging/bitmap32.h"
#include "imaging/edit_operations.h"

#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QMouseEvent>
#include <QTest>

using namespace huebench;

Q_DECLARE_METATYPE(huebench::TMarkToolKind)
Q_DECLARE_METATYPE(huebench::TMarkKind)

namespace {

QPoint At(TImageView& view, double x, double y)
{
    const TFloatPoint d = view.Zoom().ImageToControl(x, y);
    const double dpr = view.devicePixelRatioF();
    return QPoint(int(std::lround(d.X / dpr)), int(std::lround(d.Y / dpr)));
}

void Drag(TImageView& view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view.mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

struct TColorHost : TConvertImagePageHost {
    QMessageBox::StandardButton ShowMessageDialog(const QString&, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    TColor32 EditedColor() const override { return 0x0012AB34; }
    std::vector<TColor32> RecentColors() const override { return {0xFF00FF00u, 0xFF12AB34u, 0x80654321u}; }
};

}  // namespace

class MarksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TConvertImagePage> page;

    TImageView& View() { return *page->View(); }
    const TImageDocument& Doc() { return page->Document(); }

private slots:
    void init()
    {
        page = std::make_unique<TConvertImagePage>();
        page->resize(500, 400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(page->Editor().NewImage(TDiscardReason::NewImage,
                                        TNewImage{TBitmap32(60, 40, 0xFFFFFFFF), false, std::string(), false}));
        View().ActualSize();
        QApplication::processEvents();
    }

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
        QCOMPARE(page->MarkTool()->NextStepNumber(), 2);

        QTest::keyClick(&View(), Qt::Key_R);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Rectangle);
        Drag(View(), At(View(), 32, 2), At(View(), 56, 36));
        QCOMPARE(Doc().Marks().size(), std::size_t(2));
        const TFloatRect r = Doc().Marks().back().Rect;
        // Pressing on the rectangle's side (away from its handles) moves it as a whole.
        Drag(View(), At(View(), 32, 10), At(View(), 37, 12));
        QVERIFY(Doc().Marks().back().Rect == (TFloatRect{r.Left + 5, r.Top + 2, r.Right + 5, r.Bottom + 2}));
        QCOMPARE(Doc().Marks().size(), std::size_t(2));

        QTest::keyClick(&View(), Qt::Key_S);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Selection);
        // A letter with Ctrl is the window's, not a tool's.
        QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(page->MarkToolKind() == TMarkToolKind::Selection);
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
        QTimer::singleShot(0, this, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                offered << a->text();
            menu->close();
        });
        auto* button = page->findChild<QWidget*>(QStringLiteral("Button_MarkColor"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(offered.size() >= 3);
        QCOMPARE(offered.mid(0, 3), (QStringList{"#12AB34", "#00FF00", "#654321"}));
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
        page->Editor().Document().SetSelection({5, 5, 40, 30});
        page->Editor().Document().SetSelectionVisible(true);
        QVERIFY(page->Editor().Apply(TEditOperation::Crop(Doc().SelectionPixels())));
        QVERIFY(Doc().Marks().empty());
        QCOMPARE(Doc().Width(), 35);
        QCOMPARE(Doc().Bitmap().Pixel(10, 10), TColor32(0xFFFF0000));
        QCOMPARE(Doc().Bitmap().Pixel(2, 2), TColor32(0xFFFFFFFF));
        // Undo takes the crop back, then the marks come back out of the pixels.
        QVERIFY(page->Editor().Undo());
        QVERIFY(page->Editor().Undo());
        QCOMPARE(Doc().Marks().size(), std::size_t(1));
        QCOMPARE(Doc().Bitmap().Pixel(15, 15), TColor32(0xFFFFFFFF));

        page->Action(TImageCommand::Copy)->trigger();
        QVERIFY(Doc().Marks().empty());
        QCOMPARE(Doc().Bitmap().Pixel(15, 15), TColor32(0xFFFF0000));
    }
};

QTEST_MAIN(MarksTest)
#include "marks_test.moc"
