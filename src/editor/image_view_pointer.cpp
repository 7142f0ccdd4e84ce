// The image view's pointer and keys: the rubber band selection with its size hint and automatic
// scrolling, panning by hand, the wheel, and the keys the window hands to the view.
#include "controls/my_hint.h"
#include "editor/image_view.h"
#include "editor/selection_rules.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace huebench {

namespace {

constexpr int WheelStep = 16;
constexpr int DragThreshold = 4;

}  // namespace

// ---- pointer ----

QPoint TImageView::PointerPos() const
{
    return mapFromGlobal(QCursor::pos());
}

void TImageView::ImageViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                                    TCustomLayer* layer)
{
    if (layer == horzScrollLayer_.get() || layer == vertScrollLayer_.get()) {
        if (button != Qt::LeftButton)
            return;
        const QRect thumb = static_cast<TMyBitmapLayer*>(layer)->Location;
        DragOrigin = pos.toPoint() - thumb.topLeft();
        (layer == horzScrollLayer_.get() ? DraggingHorzThumb : DraggingVertThumb) = true;
        return;
    }
    if (button == Qt::MiddleButton || (button == Qt::LeftButton && (shift & Qt::ControlModifier))) {
        DragOrigin = pos.toPoint();
        Panning = true;
        viewCursor_ = drag2Cursor_;
        setCursor(viewCursor_);
        selectionLayer_->IgnoreMouseMove = true;
        horzScrollLayer_->IgnoreMouseMove = true;
        vertScrollLayer_->IgnoreMouseMove = true;
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (layer != selectionLayer_.get()) {
        document_->SetSelectionVisible(false);
        selectionLayer_->CornersActive = false;
        SelectionAnchor = ControlToImage(pos);
    } else {
        // Pressing on a selection resizes it from the side pressed: the opposite corner holds.
        SelectionAnchor = ReanchorCorner(document_->Selection(), ControlToImage(pos));
        selectionLayer_->CornersActive = false;
        UpdateLayers();
        setCursor(crossCursor_);
    }
    SavedSelection = document_->SelectionVisible() ? document_->Selection() : TFloatRect{};
    DragOrigin = pos.toPoint();
    DrawingSelection = true;
}

void TImageView::SelectionMove(QPointF pos)
{
    const TFloatPoint p = ControlToImage(pos);
    const TFloatRect r = RubberBandRect(SelectionAnchor, p, document_->Width(), document_->Height());
    document_->SetSelection(r);
    if (std::abs(pos.x() - DragOrigin.x()) > DragThreshold ||
        std::abs(pos.y() - DragOrigin.y()) > DragThreshold)
        document_->SetSelectionVisible(true);
    UpdateSizeHint(pos);
    if (NeedsAutoScroll(int(std::floor(pos.x())), int(std::floor(pos.y())), width(), height())) {
        if (!Timer_ImageScroll->isActive())
            Timer_ImageScroll->start();
    } else {
        Timer_ImageScroll->stop();
    }
}

void TImageView::UpdateSizeHint(QPointF pos)
{
    const TFloatRect& r = document_->Selection();
    if (!document_->SelectionVisible() || r.IsEmpty()) {
        if (sizeHint_)
            sizeHint_->hide();
        return;
    }
    if (!sizeHint_)
        sizeHint_ = new TMyHintWindow(this);
    sizeHint_->SetCaption(QString::fromStdString(SelectionSizeText(r)));
    const QSize size = sizeHint_->CalcHintRect(0);
    const QPoint at = mapToGlobal(pos.toPoint());
    const TFloatPoint p = ControlToImage(pos);
    // Left of the anchor and below it the readout goes to the pointer's left, so the pointer
    // never covers it.
    const QPoint topLeft = SelectionAnchor.X > p.X && SelectionAnchor.Y < p.Y
                               ? QPoint(at.x() - 16 - size.width(), at.y() - 16 - size.height())
                               : QPoint(at.x() + 16, at.y() - 16 - size.height());
    sizeHint_->setGeometry(QRect(topLeft, size));
    sizeHint_->show();
    sizeHint_->update();
}

void TImageView::FreeSizeHint()
{
    delete sizeHint_.data();
    sizeHint_ = nullptr;
}

void TImageView::ImageViewMouseMove(Qt::KeyboardModifiers, QPointF pos, TCustomLayer* layer)
{
    if (DraggingHorzThumb) {
        TMyBitmapLayer& thumb = *horzScrollLayer_;
        const int track = width() - (vertScrollLayer_->Bitmap.Empty() ? 0 : ThumbThickness);
        const int len = thumb.Bitmap.Width();
        const int left = std::clamp(pos.toPoint().x() - DragOrigin.x(), 0, std::max(0, track - len));
        thumb.Location.moveLeft(left);
        zoom_.SetScroll(ThumbToScroll(left, track, len, zoom_.DisplayedWidth(), zoom_.ViewWidth()),
                        zoom_.ScrollY());
        update();
    } else if (DraggingVertThumb) {
        TMyBitmapLayer& thumb = *vertScrollLayer_;
        const int track = height() - (horzScrollLayer_->Bitmap.Empty() ? 0 : ThumbThickness);
        const int len = thumb.Bitmap.Height();
        const int top = std::clamp(pos.toPoint().y() - DragOrigin.y(), 0, std::max(0, track - len));
        thumb.Location.moveTop(top);
        zoom_.SetScroll(zoom_.ScrollX(),
                        ThumbToScroll(top, track, len, zoom_.DisplayedHeight(), zoom_.ViewHeight()));
        update();
    } else if (Panning) {
        const QPoint at = pos.toPoint();
        ScrollBy(DragOrigin.x() - at.x(), DragOrigin.y() - at.y());
        DragOrigin = at;
        UpdateScrollbars();
    } else if (DrawingSelection) {
        SelectionMove(pos);
    } else {
        ApplyHoverCursor(pos, layer);
    }
    if (QuietMouseMove) {
        QuietMouseMove = false;
        return;
    }
    if (!DrawingSelection)
        ShowThumbs();
}

void TImageView::ImageViewMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, QPointF pos, TCustomLayer*)
{
    Timer_ImageScroll->stop();
    DraggingHorzThumb = DraggingVertThumb = DrawingSelection = Panning = false;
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
    QuietMouseMove = true;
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
        const int step = delta > 0 ? -WheelStep : WheelStep;
        // Over the bottom strip, where the horizontal bar lies, the wheel scrolls sideways.
        if (!horzScrollLayer_->Bitmap.Empty() && pos.y() >= height() - ScrollbarStrip)
            ScrollBy(step, 0);
        else
            ScrollBy(0, step);
    }
    if (DrawingSelection)
        ImageViewMouseMove(Qt::NoModifier, pos, nullptr);
    UpdateScrollbars();
}

void TImageView::Timer_ImageScrollTimer()
{
    if (!DrawingSelection) {
        Timer_ImageScroll->stop();
        return;
    }
    const QPoint p = PointerPos();
    const TScrollDelta d = AutoScrollDelta(p.x(), p.y(), width(), height());
    if (d.Dx == 0 && d.Dy == 0)
        return;
    ScrollBy(d.Dx, d.Dy);
    ImageViewMouseMove(Qt::NoModifier, p, nullptr);
    UpdateScrollbars();
}

// ---- keys ----

void TImageView::ScrollByKey(int dx, int dy)
{
    ScrollBy(dx, dy);
    if (DrawingSelection)
        ImageViewMouseMove(Qt::NoModifier, PointerPos(), nullptr);
    UpdateScrollbars();
}

bool TImageView::CancelSelectionDrag()
{
    if (!DrawingSelection)
        return false;
    Timer_ImageScroll->stop();
    FreeSizeHint();
    DrawingSelection = false;
    selectionLayer_->CancelDrag();
    if (SavedSelection.IsEmpty()) {
        document_->SetSelectionVisible(false);
    } else {
        document_->SetSelection(SavedSelection);
        document_->SetSelectionVisible(true);
    }
    if (document_->SelectionVisible())
        selectionLayer_->CornersActive = true;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    QuietMouseMove = true;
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
    QuietMouseMove = true;
    const QPoint p = PointerPos();
    ImageViewMouseMove(QApplication::keyboardModifiers(), p, LayerAt(p));
}

void TImageView::CtrlKeyDown()
{
    if (CtrlHeld)
        return;  // auto-repeat
    CtrlHeld = true;
    if (DrawingSelection || Panning)
        return;
    selectionLayer_->IgnoreMouseMove = true;
    viewCursor_ = drag1Cursor_;
    // The hand shows at once, except over a thumb, which keeps its arrow.
    const QPoint p = PointerPos();
    TCustomLayer* layer = rect().contains(p) ? LayerAt(p) : nullptr;
    if (layer == horzScrollLayer_.get() || layer == vertScrollLayer_.get())
        ApplyHoverCursor(p, layer);
    else
        setCursor(viewCursor_);
}

void TImageView::CtrlKeyUp()
{
    CtrlHeld = false;
    if (DrawingSelection || Panning)
        return;
    selectionLayer_->IgnoreMouseMove = false;
    viewCursor_ = crossCursor_;
    setCursor(viewCursor_);
    const QPoint p = PointerPos();
    if (isVisible() && rect().contains(p)) {
        QuietMouseMove = true;
        ImageViewMouseMove(QApplication::keyboardModifiers(), p, LayerAt(p));
    }
}

}  // namespace huebench
