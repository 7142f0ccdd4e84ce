// The image view's pointer and keys: the thumbs, panning by hand, the wheel, the current tool's
// drag with automatic scrolling, the selection tool with its size hint, and the keys the window
// hands to the view.
#include "controls/my_hint.h"
#include "editor/image_view.h"
#include "editor/selection_rules.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace huebench {

namespace {

constexpr int WheelStep = 16;
// A drag has to go beyond this many view pixels on one axis before the selection shows; exactly 4
// still counts as a click.
constexpr int DragThreshold = 4;

}  // namespace

// ---- pointer ----

QPoint TImageView::PointerPos() const
{
    return mapFromGlobal(QCursor::pos());
}

// Thumbs come first, then panning, then the tool. A press on a thumb with another button ends here
// too, so the middle button doesn't pan from a thumb.
void TImageView::ImageViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                                    TCustomLayer* layer)
{
    if (layer == horzScrollLayer_.get() || layer == vertScrollLayer_.get()) {
        if (button != Qt::LeftButton)
            return;
        const QRect thumb = static_cast<TMyBitmapLayer*>(layer)->Location;
        // For a thumb, dragOrigin_ is the grip's offset inside the thumb; while panning it is the
        // pointer's last position in the view.
        dragOrigin_ = pos.toPoint() - thumb.topLeft();
        (layer == horzScrollLayer_.get() ? draggingHorzThumb_ : draggingVertThumb_) = true;
        return;
    }
    if (button == Qt::MiddleButton || (button == Qt::LeftButton && (shift & Qt::ControlModifier))) {
        dragOrigin_ = pos.toPoint();
        panning_ = true;
        viewCursor_ = drag2Cursor_;
        setCursor(viewCursor_);
        // The three flags stay set for the whole pan; ImageViewMouseUp clears them, but leaves the
        // selection's set while Ctrl is still down.
        selectionLayer_->IgnoreMouseMove = true;
        horzScrollLayer_->IgnoreMouseMove = true;
        vertScrollLayer_->IgnoreMouseMove = true;
        return;
    }
    if (button == Qt::LeftButton)
        tool_->Press(*this, pos, layer);
}

void TImageView::SetTool(TViewTool* tool)
{
    if (!tool)
        tool = &selectionTool_;
    if (tool == tool_)
        return;
    // This has to come before the assignment, because CancelToolDrag works on tool_ and must reach
    // the outgoing tool.
    CancelToolDrag();
    tool_ = tool;
}

void TImageView::FollowPointer(QPointF pos)
{
    // Rounding down keeps positions just outside the view outside: -0.5 becomes -1, where a plain
    // cast would give 0.
    if (NeedsAutoScroll(int(std::floor(pos.x())), int(std::floor(pos.y())), width(), height())) {
        // Starting a running timer begins its interval again, so a steady stream of moves could
        // keep it from ever firing.
        if (!Timer_ImageScroll->isActive())
            Timer_ImageScroll->start();
    } else {
        Timer_ImageScroll->stop();
    }
}

void TImageView::FreeSizeHint()
{
    delete sizeHint_.data();
    sizeHint_ = nullptr;
}

// One branch runs per call, and only the hover branch looks at layer. That is why the wheel, the
// keys and the scroll timer can pass null during a tool's drag.
void TImageView::ImageViewMouseMove(Qt::KeyboardModifiers, QPointF pos, TCustomLayer* layer)
{
    if (draggingHorzThumb_) {
        TMyBitmapLayer& thumb = *horzScrollLayer_;
        // The track ends before the corner when the other bar is there. With a view 300 wide, no
        // vertical bar and a thumb of 100, left stays within 0 to 200. The inner max keeps the
        // upper bound from falling below 0, which std::clamp doesn't allow.
        const int track = width() - (vertScrollLayer_->Bitmap.Empty() ? 0 : ThumbThickness);
        const int len = thumb.Bitmap.Width();
        const int left = std::clamp(pos.toPoint().x() - dragOrigin_.x(), 0, std::max(0, track - len));
        thumb.Location.moveLeft(left);
        // Here the thumb leads and the scroll is worked out from its place; panning scrolls first
        // and then calls UpdateScrollbars.
        zoom_.SetScroll(ThumbToScroll(left, track, len, zoom_.DisplayedWidth(), zoom_.ViewWidth()),
                        zoom_.ScrollY());
        update();
    } else if (draggingVertThumb_) {
        TMyBitmapLayer& thumb = *vertScrollLayer_;
        const int track = height() - (horzScrollLayer_->Bitmap.Empty() ? 0 : ThumbThickness);
        const int len = thumb.Bitmap.Height();
        const int top = std::clamp(pos.toPoint().y() - dragOrigin_.y(), 0, std::max(0, track - len));
        thumb.Location.moveTop(top);
        zoom_.SetScroll(zoom_.ScrollX(),
                        ThumbToScroll(top, track, len, zoom_.DisplayedHeight(), zoom_.ViewHeight()));
        update();
    } else if (panning_) {
        const QPoint at = pos.toPoint();
        // The image follows the hand: moving from x 100 to 110 gives dx -10, which shows more of
        // the left side. The origin then moves along, so the next call scrolls only by the new
        // distance.
        ScrollBy(dragOrigin_.x() - at.x(), dragOrigin_.y() - at.y());
        dragOrigin_ = at;
        UpdateScrollbars();
    } else if (tool_->Dragging()) {
        tool_->Move(*this, pos);
    } else {
        ApplyHoverCursor(pos, layer);
    }
    // The flag holds for one call. It is used up whichever branch ran, and the bars then stay as
    // they are.
    if (quietMouseMove_) {
        quietMouseMove_ = false;
        return;
    }
    if (!tool_->Dragging())
        ShowThumbs();
}

void TImageView::ImageViewMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, QPointF pos, TCustomLayer*)
{
    // The button isn't looked at: any release ends whatever drag is going on.
    Timer_ImageScroll->stop();
    draggingHorzThumb_ = draggingVertThumb_ = panning_ = false;
    // The tool must be out of its drag before the ImageViewMouseMove below, or that call would go
    // to its Move again instead of to the hover cursor.
    if (tool_->Dragging())
        tool_->Release(*this, pos);
    if (shift & Qt::ControlModifier) {
        viewCursor_ = drag1Cursor_;
        selectionLayer_->IgnoreMouseMove = true;
    } else {
        viewCursor_ = crossCursor_;
        selectionLayer_->IgnoreMouseMove = false;
    }
    horzScrollLayer_->IgnoreMouseMove = false;
    vertScrollLayer_->IgnoreMouseMove = false;
    FreeSizeHint();
    if (document_->SelectionVisible())
        selectionLayer_->CornersActive = true;
    // Recompute the hover cursor where the button went up, without popping up the bars.
    quietMouseMove_ = true;
    // The layer is looked up afresh, since the one under the pointer may have changed during the
    // drag.
    ImageViewMouseMove(shift, pos, LayerAt(pos));
    Timer_HideScrollbars->stop();
    Timer_HideScrollbars->start();
    UpdateLayers();
    emit DragEnded();
}

void TImageView::ImageViewMouseWheel(Qt::KeyboardModifiers shift, int delta, QPointF pos)
{
    if (shift & Qt::ControlModifier) {
        if (delta > 0)
            ZoomIn();
        else
            ZoomOut();
    } else {
        // Only the sign of delta counts: 120 and 240 both give -16, which shows more of the top or
        // left.
        const int step = delta > 0 ? -WheelStep : WheelStep;
        // Over the bottom strip, where the horizontal bar lies, the wheel scrolls sideways.
        if (!horzScrollLayer_->Bitmap.Empty() && pos.y() >= height() - ScrollbarStrip)
            ScrollBy(step, 0);
        else
            ScrollBy(0, step);
    }
    // The image moved under a pointer that stood still, so no move event will come; the drag's end
    // is worked out again here.
    if (tool_->Dragging())
        ImageViewMouseMove(Qt::NoModifier, pos, nullptr);
    UpdateScrollbars();
}

void TImageView::Timer_ImageScrollTimer()
{
    if (!tool_->Dragging()) {
        Timer_ImageScroll->stop();
        return;
    }
    // The pointer is asked for directly, because it may rest beyond the edge without sending any
    // moves.
    const QPoint p = PointerPos();
    const TScrollDelta d = AutoScrollDelta(p.x(), p.y(), width(), height());
    if (d.Dx == 0 && d.Dy == 0)
        return;
    ScrollBy(d.Dx, d.Dy);
    // The tool's Move ends in FollowPointer for the tools here, and that decides whether this
    // timer goes on.
    ImageViewMouseMove(Qt::NoModifier, p, nullptr);
    UpdateScrollbars();
}

// ---- the selection tool ----

void TSelectionTool::Press(TImageView& view, QPointF pos, TCustomLayer* layer)
{
    TImageDocument& document = *view.document_;
    TMyRubberbandLayer& band = *view.selectionLayer_;
    if (layer != &band) {
        document.SetSelectionVisible(false);
        band.CornersActive = false;
        anchor_ = view.ControlToImage(pos);
    } else {
        // Pressing on a selection resizes it from the side pressed: the opposite corner holds.
        anchor_ = ReanchorCorner(document.Selection(), view.ControlToImage(pos));
        band.CornersActive = false;
        view.UpdateLayers();
        view.setCursor(view.crossCursor_);
    }
    saved_ = document.SelectionVisible() ? document.Selection() : TFloatRect{};
    origin_ = pos.toPoint();
    // From now on the view sends pointer moves to Move, until Release or CancelDrag clears this.
    drawing_ = true;
}

void TSelectionTool::Move(TImageView& view, QPointF pos)
{
    TImageDocument& document = *view.document_;
    const TFloatPoint p = view.ControlToImage(pos);
    // The rectangle follows from the first move; only showing it waits for the threshold. Pressed
    // at x 100, a move to 103 sets it unseen and 105 shows it. Going back within the threshold
    // doesn't hide it again.
    document.SetSelection(RubberBandRect(anchor_, p, document.Width(), document.Height()));
    if (std::abs(pos.x() - origin_.x()) > DragThreshold || std::abs(pos.y() - origin_.y()) > DragThreshold)
        document.SetSelectionVisible(true);
    UpdateSizeHint(view, pos);
    view.FollowPointer(pos);
}

void TSelectionTool::Release(TImageView&, QPointF)
{
    // The moves have already put the rectangle into the document, so there is nothing left to
    // store.
    drawing_ = false;
}

void TSelectionTool::CancelDrag(TImageView& view)
{
    drawing_ = false;
    TImageDocument& document = *view.document_;
    view.selectionLayer_->CancelDrag();
    if (saved_.IsEmpty()) {
        document.SetSelectionVisible(false);
    } else {
        document.SetSelection(saved_);
        document.SetSelectionVisible(true);
    }
}

void TSelectionTool::UpdateSizeHint(TImageView& view, QPointF pos)
{
    const TFloatRect& r = view.document_->Selection();
    // The view holds the hint and frees it through FreeSizeHint when the drag ends; the tool only
    // creates it when first needed.
    QPointer<TMyHintWindow>& hint = view.sizeHint_;
    if (!view.document_->SelectionVisible() || r.IsEmpty()) {
        if (hint)
            hint->hide();
        return;
    }
    if (!hint)
        hint = new TMyHintWindow(&view);
    hint->SetCaption(QString::fromStdString(SelectionSizeText(r)));
    const QSize size = hint->CalcHintRect(0);
    // The hint is placed in screen coordinates. With the pointer at (500, 300) and a hint of 60 x
    // 20, its top left is (516, 264), or (424, 264) on the left side.
    const QPoint at = view.mapToGlobal(pos.toPoint());
    const TFloatPoint p = view.ControlToImage(pos);
    // Left of the anchor and below it the readout goes to the pointer's left, so the pointer
    // never covers it.
    const QPoint topLeft = anchor_.X > p.X && anchor_.Y < p.Y
                               ? QPoint(at.x() - 16 - size.width(), at.y() - 16 - size.height())
                               : QPoint(at.x() + 16, at.y() - 16 - size.height());
    hint->setGeometry(QRect(topLeft, size));
    hint->show();
    hint->update();
}

// ---- keys ----

void TImageView::ScrollByKey(int dx, int dy)
{
    // The scroll comes first, so that the tool's drag maps the pointer to the image's new
    // position.
    ScrollBy(dx, dy);
    if (tool_->Dragging())
        ImageViewMouseMove(Qt::NoModifier, PointerPos(), nullptr);
    UpdateScrollbars();
}

bool TImageView::CancelToolDrag()
{
    if (!tool_->Dragging())
        return false;
    Timer_ImageScroll->stop();
    FreeSizeHint();
    // The drag must be over before the ImageViewMouseMove below, which would otherwise carry it
    // on.
    tool_->CancelDrag(*this);
    if (document_->SelectionVisible())
        selectionLayer_->CornersActive = true;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    quietMouseMove_ = true;
    const QPoint p = PointerPos();
    ImageViewMouseMove(QApplication::keyboardModifiers(), p, LayerAt(p));
    UpdateLayers();
    return true;
}

void TImageView::SelectAll()
{
    document_->SetSelection({0, 0, double(document_->Width()), double(document_->Height())});
    document_->SetSelectionVisible(true);
    selectionLayer_->CornersActive = true;
    // The selection may now lie under a resting pointer, so the cursor is worked out again without
    // showing the bars.
    quietMouseMove_ = true;
    const QPoint p = PointerPos();
    ImageViewMouseMove(QApplication::keyboardModifiers(), p, LayerAt(p));
}

void TImageView::CtrlKeyDown()
{
    if (ctrlHeld_)
        return;  // auto-repeat
    ctrlHeld_ = true;
    // During a drag only ctrlHeld_ is noted; ImageViewMouseUp picks the cursor from the modifiers
    // at the release.
    if (tool_->Dragging() || panning_)
        return;
    selectionLayer_->IgnoreMouseMove = true;
    viewCursor_ = drag1Cursor_;
    // The hand shows at once, except over a thumb, which keeps its arrow.
    const QPoint p = PointerPos();
    // Keys arrive wherever the pointer is, so it may well be outside the view.
    TCustomLayer* layer = rect().contains(p) ? LayerAt(p) : nullptr;
    if (layer == horzScrollLayer_.get() || layer == vertScrollLayer_.get())
        ApplyHoverCursor(p, layer);
    else
        setCursor(viewCursor_);
}

void TImageView::CtrlKeyUp()
{
    ctrlHeld_ = false;
    if (tool_->Dragging() || panning_)
        return;
    selectionLayer_->IgnoreMouseMove = false;
    viewCursor_ = crossCursor_;
    setCursor(viewCursor_);
    const QPoint p = PointerPos();
    if (isVisible() && rect().contains(p)) {
        quietMouseMove_ = true;
        ImageViewMouseMove(QApplication::keyboardModifiers(), p, LayerAt(p));
    }
}

}  // namespace huebench
