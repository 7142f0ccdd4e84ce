// The image view as a widget: wheel, thumbs, panning, drawing a selection with its readout,
// Escape, automatic scrolling, and what it draws.
#include "controls/my_hint.h"
#include "editor/image_view.h"
#include "imaging/draw.h"
#include "support/find_child.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace huebench;

namespace {

// The real cursor is set before the event goes out, because parts of the view read the cursor
// position themselves instead of taking it from an event. In a move event button() stays NoButton,
// and the buttons that are down go in held.
void Move(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::NoButton,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QCursor::setPos(w.mapToGlobal(p));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w.mapToGlobal(p)), Qt::NoButton, held, mods);
    QApplication::sendEvent(&w, &move);
}

// The modifiers must be passed with each call: Ctrl with the left button pans, while the plain
// left button draws a selection.
void Press(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QCursor::setPos(w.mapToGlobal(p));
    QTest::mousePress(&w, b, mods, p);
}

void Release(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QCursor::setPos(w.mapToGlobal(p));
    QTest::mouseRelease(&w, b, mods, p);
}

// The delta travels as the vertical angle, where 120 is one notch and a negative value turns the
// wheel toward the user. sendEvent delivers at once, so the new scroll position can be checked on
// the next line.
void Wheel(QWidget& w, QPoint p, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(p), QPointF(w.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

// A w x h image whose pixel (x, y) tells its coordinates.
TBitmap32 Coded(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(x << 12) | TColor32(y));
    return b;
}

// The 9 pixel side is the thickness of the bar. It is why a view of 200 leaves a track of 191 when
// both bars are present.
TBitmap32 Thumb(bool vertical)
{
    return vertical ? TBitmap32(9, 30, 0xC0404040) : TBitmap32(30, 9, 0xC0404040);
}

}  // namespace

// Each test builds its own document and view through Make, drives the view with the helpers above,
// and reads the result back from the document, the layers and the zoom state.
class ImageViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TImageDocument> doc;
    // Declared after doc so that it is destroyed first, since it is given a plain pointer to the
    // document.
    std::unique_ptr<TImageView> view;

    // A 200 x 200 view of a w x h image at 100 %, scrolled to the top-left.
    void Make(int w, int h)
    {
        // The old view must go before its document is replaced, or it would be left with a pointer
        // to a deleted one. This matters for tests that call Make twice.
        view.reset();
        doc = std::make_unique<TImageDocument>();
        doc->SetBitmap(Coded(w, h));
        view = std::make_unique<TImageView>(doc.get());
        view->SetScrollbarBitmaps(Thumb(false), Thumb(true));
        view->resize(200, 200);
        view->show();
        // A failing QVERIFY returns from Make only, and the calling test carries on after it.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Far more than any image here can scroll, so the view's own limit brings both offsets to
        // 0. The positions in the tests count from there.
        view->ScrollBy(-100000, -100000);
        view->UpdateScrollbars();
    }

    // Steps up until the scale is at least the one asked for, or until ZoomIn reports that it can
    // go no further. Then it returns to the top-left corner, because zooming may move the scroll
    // position. At scale 8, a view position divided by 8 is the image position.
    void ZoomTo(float scale)
    {
        while (view->Scale() < scale && view->ZoomIn()) {
        }
        view->ScrollBy(-100000, -100000);
        view->UpdateScrollbars();
    }

private slots:
    void cleanup()
    {
        view.reset();
        doc.reset();
    }

    void wheelScrollsSixteenPixelsAndSidewaysOverTheBottomStrip()
    {
        Make(1000, 1000);
        Wheel(*view, {100, 100}, -120);
        QCOMPARE(view->Zoom().ScrollY(), 16);
        Wheel(*view, {100, 100}, 120);
        QCOMPARE(view->Zoom().ScrollY(), 0);
        // Rows 189 to 199 make up the strip, so 189 is its first row and 188, tested below, is the
        // last one that scrolls vertically.
        Wheel(*view, {100, 189}, -120);  // the bottom 11 pixels
        QCOMPARE(view->Zoom().ScrollX(), 16);
        QCOMPARE(view->Zoom().ScrollY(), 0);
        Wheel(*view, {100, 188}, -120);
        QCOMPARE(view->Zoom().ScrollY(), 16);
        // A half notch does nothing yet; the second half makes one step.
        Wheel(*view, {100, 100}, -60);
        QCOMPARE(view->Zoom().ScrollY(), 16);
        Wheel(*view, {100, 100}, -60);
        QCOMPARE(view->Zoom().ScrollY(), 32);

        // Without a horizontal bar the bottom strip scrolls vertically.
        Make(150, 1000);
        Wheel(*view, {100, 195}, -120);
        QCOMPARE(view->Zoom().ScrollY(), 16);
    }

    void ctrlWheelZooms()
    {
        Make(100, 100);
        QSignalSpy bestFit(view.get(), &TImageView::BestFitChanged);
        view->BestFit();
        QCOMPARE(bestFit.count(), 1);
        // Zooming by wheel ends the best fit, which is announced by a second signal carrying
        // false.
        Wheel(*view, {50, 50}, 120, Qt::ControlModifier);
        QCOMPARE(view->Scale(), 2.0f);
        QCOMPARE(bestFit.count(), 2);
        QCOMPARE(bestFit.last().at(0).toBool(), false);
        Wheel(*view, {50, 50}, -120, Qt::ControlModifier);
        Wheel(*view, {50, 50}, -120, Qt::ControlModifier);
        // Two steps down from 2 give 2/3, where halving twice would give 1/2. Below full size the
        // view switches to the draft resampler.
        QCOMPARE(view->Scale(), 2.0f / 3);
        QCOMPARE(view->Resampler(), TImageView::TResampler::Draft);
    }

    void selectionDragShowsItsSizeAndEndsWithHandles()
    {
        Make(50, 50);
        ZoomTo(8);
        Press(*view, {12, 12});  // image (1.5, 1.5)
        QVERIFY(view->ToolDragging());
        Move(*view, {60, 40}, Qt::LeftButton);  // image (7.5, 5)
        // The rectangle grows outward to whole pixels: 1.5 goes down to 1 and 7.5 up to 8. The
        // lower end lies exactly on the edge at 5 and still takes in the next pixel, giving 6.
        // That makes 7 x 5.
        QCOMPARE(doc->Selection(), (TFloatRect{1, 1, 8, 6}));
        QVERIFY(doc->SelectionVisible());
        QVERIFY(view->SizeHint());
        QCOMPARE(view->SizeHint()->Caption(), QStringLiteral("7 x 5 px"));
        QVERIFY(view->SizeHint()->isVisible());
        // Right of the anchor: the readout sits right of the pointer and above it.
        const QPoint at = view->mapToGlobal(QPoint(60, 40));
        QCOMPARE(view->SizeHint()->geometry().left(), at.x() + 16);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. The same holds
        // for right() below.
        QCOMPARE(view->SizeHint()->geometry().bottom(), at.y() - 16 - 1);
        // Left of the anchor and below it: the readout moves to the pointer's left.
        Move(*view, {4, 40}, Qt::LeftButton);
        // The pointer is now at image (0.5, 5), left of the anchor, so the anchor's 1.5 becomes
        // the right side and rounds up to 2.
        QCOMPARE(doc->Selection(), (TFloatRect{0, 1, 2, 6}));
        QCOMPARE(view->SizeHint()->Caption(), QStringLiteral("2 x 5 px"));
        QCOMPARE(view->SizeHint()->geometry().right(), view->mapToGlobal(QPoint(4, 40)).x() - 16 - 1);
        Release(*view, {4, 40});
        QVERIFY(!view->ToolDragging());
        // The readout lives only as long as the drag, so SizeHint() is null again after the
        // release.
        QVERIFY(!view->SizeHint());
        QVERIFY(view->SelectionLayer()->CornersActive);
        QVERIFY(doc->HasSelection());
    }

    void shortDragMakesNoSelectionButOneZoomedPixelDoes()
    {
        Make(50, 50);
        ZoomTo(8);
        Press(*view, {17, 17});
        // The limit is counted in view pixels. Both ends lie in image pixel (2, 2), so the zoom
        // alone could not tell a click from a drag.
        Move(*view, {21, 21}, Qt::LeftButton);  // 4 pixels: not yet a drag
        QVERIFY(!doc->SelectionVisible());
        QVERIFY(!view->SizeHint());
        Release(*view, {21, 21});
        QVERIFY(!doc->HasSelection());

        Press(*view, {16, 16});  // image pixel (2, 2) spans view 16..23
        Move(*view, {23, 21}, Qt::LeftButton);
        // Once the pointer has gone more than 4 pixels from the press, here 7 across, the drag
        // counts as begun and coming back does not undo it.
        Move(*view, {22, 22}, Qt::LeftButton);  // back within 4 pixels: stays visible
        QCOMPARE(doc->Selection(), (TFloatRect{2, 2, 3, 3}));
        QVERIFY(doc->SelectionVisible());
        QCOMPARE(view->SizeHint()->Caption(), QStringLiteral("1 x 1 px"));
        Release(*view, {22, 22});
    }

    void dragBeyondTheImageStopsAtItsEdgeAndOutsideLeavesNoReadout()
    {
        Make(50, 50);  // centered at 100 %: image at 75..125
        Press(*view, {100, 100});
        // The pointer is at image (115, -55), which is held to (50, 0). The press was at image
        // (25, 25).
        Move(*view, {190, 20}, Qt::LeftButton);
        QCOMPARE(doc->Selection(), (TFloatRect{25, 0, 50, 25}));  // an anchor on a pixel edge keeps that edge
        Release(*view, {190, 20});

        // Press and pointer are both above and left of the image, so both ends are held to the
        // same corner. The selection is visible but empty, and the release drops it.
        Press(*view, {10, 10});
        Move(*view, {40, 30}, Qt::LeftButton);
        QVERIFY(doc->SelectionVisible());
        QVERIFY(doc->Selection().IsEmpty());
        QVERIFY(!view->SizeHint() || !view->SizeHint()->isVisible());
        Release(*view, {40, 30});
        QVERIFY(!doc->HasSelection());
    }

    void pressOnTheSelectionResizesFromThatSide()
    {
        Make(50, 50);
        ZoomTo(8);
        doc->SetSelection({2, 2, 10, 10});  // view 16..80
        doc->SetSelectionVisible(true);
        // View 78 is image 9.75, past the middle of the selection at 6 in both directions, so the
        // opposite corner becomes the anchor.
        Press(*view, {78, 78});  // bottom-right quarter: the top-left corner holds
        QCOMPARE(view->SelectionTool()->Anchor(), (TFloatPoint{2, 2}));
        QCOMPARE(view->SelectionTool()->SavedSelection(), (TFloatRect{2, 2, 10, 10}));
        // Image (12.5, 11.25), which rounds outward to 13 and 12.
        Move(*view, {100, 90}, Qt::LeftButton);
        QCOMPARE(doc->Selection(), (TFloatRect{2, 2, 13, 12}));
        // Escape gives back the selection as it was.
        QVERIFY(view->CancelToolDrag());
        QCOMPARE(doc->Selection(), (TFloatRect{2, 2, 10, 10}));
        QVERIFY(doc->SelectionVisible());
        QVERIFY(!view->ToolDragging());
        QVERIFY(!view->SizeHint());
        // The button is still down after the cancel, so its release arrives later and must not
        // change the restored selection.
        Release(*view, {100, 90});
        QCOMPARE(doc->Selection(), (TFloatRect{2, 2, 10, 10}));

        // A drag that began outside the selection leaves none after Escape.
        Press(*view, {150, 150});
        Move(*view, {170, 170}, Qt::LeftButton);
        QVERIFY(view->CancelToolDrag());
        QVERIFY(!doc->SelectionVisible());
        QVERIFY(!view->CancelToolDrag());  // nothing left to cancel
        Release(*view, {170, 170});
    }

    void rightButtonDoesNothing()
    {
        Make(50, 50);
        doc->SetSelection({2, 2, 10, 10});
        doc->SetSelectionVisible(true);
        Press(*view, {10, 10}, Qt::RightButton);
        QVERIFY(!view->IsDragging());
        QVERIFY(doc->SelectionVisible());
        Release(*view, {10, 10}, Qt::RightButton);
    }

    void selectionFollowsTheImageWhenTheWheelScrolls()
    {
        Make(50, 50);
        ZoomTo(8);
        Press(*view, {8, 8});  // image (1, 1)
        Move(*view, {40, 40}, Qt::LeftButton);
        QCOMPARE(doc->Selection(), (TFloatRect{1, 1, 6, 6}));
        // No mouse move is sent here: the wheel itself has to update the drag. The pointer stays
        // at view 40 but now lies over image row 7 instead of 5, so the bottom goes from 6 to 8.
        Wheel(*view, {40, 40}, -120);  // 16 view pixels = 2 image pixels
        QCOMPARE(doc->Selection(), (TFloatRect{1, 1, 6, 8}));
        Release(*view, {40, 40});
    }

    void autoScrollRunsOutsideTheViewAndFollowsThePointer()
    {
        Make(1000, 1000);
        // Starts away from the corner so that there is room to scroll in both directions.
        view->ScrollBy(100, 100);
        Press(*view, {100, 100});
        Move(*view, {199, 100}, Qt::LeftButton);  // the last column counts as outside
        QVERIFY(Child<QTimer>(view.get(), "Timer_ImageScroll")->isActive());
        QCOMPARE(Child<QTimer>(view.get(), "Timer_ImageScroll")->interval(), 50);
        // The timer's slot is called directly, so each call is exactly one tick and the test need
        // not wait. One pixel beyond the view moves it by 3, from 100 to 103.
        view->Timer_ImageScrollTimer();
        QCOMPARE(view->Zoom().ScrollX(), 103);
        // Only the cursor moves and no event is sent, so the tick must read the position itself.
        // It scrolls from 103 back to 90.
        QCursor::setPos(view->mapToGlobal(QPoint(-20, 100)));  // 21 beyond: 13 a tick
        view->Timer_ImageScrollTimer();
        QCOMPARE(view->Zoom().ScrollX(), 90);
        // View -20 plus the scroll of 90 is image 70. That lies on a pixel edge, so the selection
        // takes in one more pixel outward and starts at 69.
        QCOMPARE(doc->Selection().Left, 69.0);  // the rectangle keeps following the pointer (image x 70)
        Move(*view, {100, 100}, Qt::LeftButton);
        QVERIFY(!Child<QTimer>(view.get(), "Timer_ImageScroll")->isActive());
        Release(*view, {100, 100});
    }

    void thumbsShowAndHideByTheTimerUnlessThePointerRestsOnThem()
    {
        Make(1000, 150);  // horizontal bar only
        QVERIFY(view->HorzScrollLayer()->Visible);
        QVERIFY(!view->HorzScrollLayer()->Bitmap.Empty());
        QVERIFY(view->VertScrollLayer()->Bitmap.Empty());
        // There is no vertical bar to make room for, so the track is the full 200 pixels.
        QCOMPARE(view->HorzScrollLayer()->Location, QRect(0, 191, 40, 9));  // 200^2 / 1000
        QVERIFY(Child<QTimer>(view.get(), "Timer_HideScrollbars")->isActive());
        QCOMPARE(Child<QTimer>(view.get(), "Timer_HideScrollbars")->interval(), 1000);

        // Row 190 is just above the thumb, which starts at 191, but inside the 11 pixel strip.
        // That is enough to keep the bar shown.
        QCursor::setPos(view->mapToGlobal(QPoint(100, 190)));  // in the strip
        view->Timer_HideScrollbarsTimer();
        QVERIFY(view->HorzScrollLayer()->Visible);
        QCursor::setPos(view->mapToGlobal(QPoint(100, 100)));
        view->Timer_HideScrollbarsTimer();
        QVERIFY(!view->HorzScrollLayer()->Visible);
        QVERIFY(!Child<QTimer>(view.get(), "Timer_HideScrollbars")->isActive());
        // A plain move brings them back.
        Move(*view, {100, 101});
        QVERIFY(view->HorzScrollLayer()->Visible);
        QVERIFY(Child<QTimer>(view.get(), "Timer_HideScrollbars")->isActive());
        // ... but not the quiet one after a release.
        view->Timer_HideScrollbarsTimer();
        // The flag covers a single move: the next one leaves the bars hidden and clears it.
        view->SetQuietMouseMove();
        Move(*view, {100, 102});
        QVERIFY(!view->HorzScrollLayer()->Visible);
        QVERIFY(!view->QuietMouseMove());
    }

    void thumbDragScrollsInProportionAndPanningFollowsThePointer()
    {
        Make(1000, 1000);
        // Both bars: tracks of 191, thumbs of nearest(191^2 / 1000) = 36.
        const QRect thumb = view->HorzScrollLayer()->Location;
        QCOMPARE(thumb, QRect(0, 191, 36, 9));
        QCOMPARE(view->LayerAt(QPointF(10, 195)), view->HorzScrollLayer());
        Press(*view, {10, 195});
        QVERIFY(view->DraggingThumb());
        // The pointer went from 10 to 41, so the thumb moves by 31. Its range is 191 - 36 = 155,
        // and the image's is 1000 - 200 = 800. Leaving the bar vertically does not end the drag.
        Move(*view, {41, 150}, Qt::LeftButton);  // thumb at 31 of 155
        QCOMPARE(view->HorzScrollLayer()->Location.left(), 31);
        QCOMPARE(view->Zoom().ScrollX(), 160);  // 800 * 31 / 155
        // Beyond the end of the track the thumb stops, and the scroll with it at 800.
        Move(*view, {400, 150}, Qt::LeftButton);
        QCOMPARE(view->Zoom().ScrollX(), 800);
        // The timer leaves the bars alone during a drag.
        view->Timer_HideScrollbarsTimer();
        QVERIFY(view->HorzScrollLayer()->Visible);
        Release(*view, {400, 150});
        QVERIFY(!view->DraggingThumb());

        Press(*view, {100, 100}, Qt::MiddleButton);
        QVERIFY(view->Panning());
        QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
        // The image moves with the pointer, so the scroll changes the other way: 30 to the right
        // takes 800 to 770, and 20 up takes 0 to 20.
        Move(*view, {130, 80}, Qt::MiddleButton);
        QCOMPARE(view->Zoom().ScrollX(), 770);
        QCOMPARE(view->Zoom().ScrollY(), 20);
        Release(*view, {130, 80}, Qt::MiddleButton);
        QVERIFY(!view->Panning());
        QCOMPARE(view->cursor().shape(), Qt::CrossCursor);

        // Ctrl with the left button pans too, and leaves the open hand when Ctrl stays down.
        Press(*view, {100, 100}, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(view->Panning());
        Move(*view, {90, 100}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(view->Zoom().ScrollX(), 780);
        Release(*view, {90, 100}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);
        QVERIFY(view->SelectionLayer()->IgnoreMouseMove);
    }

    void ctrlShowsTheOpenHandAtOnceExceptOverAThumb()
    {
        Make(1000, 1000);
        QCursor::setPos(view->mapToGlobal(QPoint(100, 100)));
        view->CtrlKeyDown();
        QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);
        view->CtrlKeyUp();
        QCOMPARE(view->cursor().shape(), Qt::CrossCursor);
        // Inside the horizontal thumb, which covers x 0 to 35 and y 191 to 199.
        QCursor::setPos(view->mapToGlobal(QPoint(10, 195)));
        view->CtrlKeyDown();
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        view->CtrlKeyUp();
    }

    void hoverOverTheSelectionShowsResizeCursors()
    {
        Make(50, 50);
        ZoomTo(8);
        doc->SetSelection({2, 2, 10, 10});  // view 16..80
        doc->SetSelectionVisible(true);
        // A finished selection drag turns this on. The selection here is set directly, so the test
        // must do it.
        view->SelectionLayer()->CornersActive = true;
        // Points on or just beside a side give that side's cursor, and points near a corner give
        // the diagonal one. The middle of the selection and the area outside keep the cross.
        const struct {
            QPoint P;
            Qt::CursorShape Shape;
        } cases[] = {{{16, 50}, Qt::SizeHorCursor},   {{80, 50}, Qt::SizeHorCursor},
                     {{50, 17}, Qt::SizeVerCursor},   {{16, 16}, Qt::SizeFDiagCursor},
                     {{79, 79}, Qt::SizeFDiagCursor}, {{80, 16}, Qt::SizeBDiagCursor},
                     {{50, 50}, Qt::CrossCursor},     {{150, 150}, Qt::CrossCursor}};
        for (const auto& c : cases) {
            Move(*view, c.P);
            QCOMPARE(view->cursor().shape(), c.Shape);
        }
    }

    void drawsImagePixelsOneToOneAndTheStippledFrame()
    {
        Make(300, 300);
        view->RenderBackBuffer();
        const TBitmap32& buf = view->BackBuffer();
        QCOMPARE(buf.Width(), 200);
        QCOMPARE(buf.Pixel(57, 31), doc->Bitmap().Pixel(57, 31));
        view->ScrollBy(10, 3);
        view->RenderBackBuffer();
        // After scrolling by (10, 3), view (57, 31) shows image (57 + 10, 31 + 3).
        QCOMPARE(view->BackBuffer().Pixel(57, 31), doc->Bitmap().Pixel(67, 34));

        // The frame: 4 white, 4 black, clockwise from the top-left corner.
        doc->SetSelection({20, 20, 40, 30});  // view 10..30 x 17..27 after the scroll
        doc->SetSelectionVisible(true);
        view->RenderBackBuffer();
        const TBitmap32& b = view->BackBuffer();
        // Eight pixels along the top side are one full period of the pattern. The frame is drawn
        // over the first row of the selection, and row 18 already shows the image.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(b.Pixel(10 + i, 17), i < 4 ? 0xFFFFFFFFu : 0xFF000000u);
        QCOMPARE(b.Pixel(15, 18), doc->Bitmap().Pixel(25, 21));  // inside untouched
    }

    void thumbsAreCutInThreeSlices()
    {
        // Source: 9 red columns, 12 green, 9 blue; the thumb keeps both ends and stretches the middle.
        TBitmap32 source(30, 9, 0xFF00FF00);
        FillRect(source, 0, 0, 9, 9, 0x80FF0000);
        FillRect(source, 21, 0, 30, 9, 0xFF0000FF);
        TBitmap32 thumb;
        // The length is given and the thickness comes from the source. Of the 50 columns 9 stay
        // red and 9 blue, so the 12 green ones are stretched to 32.
        PaintThumb(thumb, source, 50, false);
        QCOMPARE(thumb.Width(), 50);
        QCOMPARE(thumb.Height(), 9);
        // The thumb is blended when it is drawn over the image. The slices are copied with their
        // alpha, so 0x80FF0000 must come out unchanged below.
        QCOMPARE(thumb.DrawMode, TDrawMode::dmBlend);
        for (int x = 0; x < 50; ++x)
            QCOMPARE(thumb.Pixel(x, 4), x < 9 ? 0x80FF0000u : x >= 41 ? 0xFF0000FFu : 0xFF00FF00u);
        // Vertical, the same along y.
        TBitmap32 vsource(9, 30, 0xFF00FF00);
        FillRect(vsource, 0, 21, 9, 30, 0xFF0000FF);
        // The middle can shrink as well: 27 - 9 - 9 leaves 9 rows for the 12 in the source, and
        // the blue end starts at 18. The bitmap of the first case is reused, so PaintThumb must
        // also set its size.
        PaintThumb(thumb, vsource, 27, true);
        QCOMPARE(thumb.Height(), 27);
        QCOMPARE(thumb.Pixel(4, 17), 0xFF00FF00u);
        QCOMPARE(thumb.Pixel(4, 18), 0xFF0000FFu);
    }

    void transparentImageShowsTheCheckerboardOnlyUnderIt()
    {
        Make(40, 40);  // centered: 80..120
        // The new bitmap has the same size, so the image stays at 80..120.
        doc->SetBitmap(TBitmap32(40, 40, 0x00000000));
        view->SetImageHasAlpha(true);
        view->RenderBackBuffer();
        const TBitmap32& b = view->BackBuffer();
        // One pixel left of the image is the plain surround, not the checkerboard.
        QCOMPARE(b.Pixel(79, 100), 0xFF999999u);
        QCOMPARE(b.Pixel(80, 80), 0xFFCFCFCFu);
        QCOMPARE(b.Pixel(88, 80), 0xFFFFFFFFu);
        view->SetImageHasAlpha(false);
        view->RenderBackBuffer();
        // Without the alpha flag the same pixel, 0x00000000, is shown as opaque black.
        QCOMPARE(view->BackBuffer().Pixel(80, 80), 0xFF000000u);
    }
};

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
