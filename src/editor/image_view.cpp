#include "editor/image_view.h"

#include "controls/my_hint.h"
#include "editor/selection_rules.h"
#include "editor/view_render.h"
#include "imaging/draw.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace huebench {

namespace {

constexpr int WheelStep = 16;
constexpr int DragThreshold = 4;
constexpr int CheckerSquare = 8;

}  // namespace

TImageView::TImageView(TImageDocument* document, QWidget* parent)
    : QWidget(parent), document_(document), selectionLayer_(std::make_unique<TMyRubberbandLayer>(document)),
      horzScrollLayer_(std::make_unique<TMyBitmapLayer>()),
      vertScrollLayer_(std::make_unique<TMyBitmapLayer>())
{
    // The timers first: setting attributes below already sends change events that reach them.
    Timer_HideScrollbars = new QTimer(this);
    Timer_HideScrollbars->setObjectName(QStringLiteral("Timer_HideScrollbars"));
    Timer_HideScrollbars->setInterval(1000);
    connect(Timer_HideScrollbars, &QTimer::timeout, this, &TImageView::Timer_HideScrollbarsTimer);
    Timer_ImageScroll = new QTimer(this);
    Timer_ImageScroll->setObjectName(QStringLiteral("Timer_ImageScroll"));
    Timer_ImageScroll->setInterval(50);
    connect(Timer_ImageScroll, &QTimer::timeout, this, &TImageView::Timer_ImageScrollTimer);

    setObjectName(QStringLiteral("ImageView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(viewCursor_);
    zoom_.SetImageSize(document_->Width(), document_->Height());
    listener_ = document_->AddListener([this](unsigned changes) { DocumentChanged(changes); });
    SyncViewSize();
}

TImageView::~TImageView()
{
    document_->RemoveListener(listener_);
    FreeSizeHint();
}

void TImageView::SetScrollbarBitmaps(const TBitmap32& horz, const TBitmap32& vert)
{
    horzSource_ = horz;
    vertSource_ = vert;
    // Rebuild the thumbs from the new pictures.
    horzScrollLayer_->Bitmap.SetSize(0, 0);
    vertScrollLayer_->Bitmap.SetSize(0, 0);
    UpdateScrollbars();
}

void TImageView::SetCursors(const QCursor& cross, const QCursor& drag1, const QCursor& drag2)
{
    crossCursor_ = cross;
    drag1Cursor_ = drag1;
    drag2Cursor_ = drag2;
    viewCursor_ = CtrlHeld ? drag1Cursor_ : crossCursor_;
    setCursor(viewCursor_);
}

int TImageView::ToDevice(int v) const
{
    return NearestInt(v * dpr_);
}

void TImageView::SyncViewSize()
{
    dpr_ = devicePixelRatioF();
    zoom_.SetViewSize(int(std::ceil(width() * dpr_ - 1e-9)), int(std::ceil(height() * dpr_ - 1e-9)));
}

void TImageView::DocumentChanged(unsigned changes)
{
    if (changes & dcPixels) {
        if (document_->Width() != zoom_.ImageWidth() || document_->Height() != zoom_.ImageHeight()) {
            zoom_.SetImageSize(document_->Width(), document_->Height());
            UpdateScrollbars();
            UpdateResampler();
        }
    }
    if (changes & (dcPixels | dcAlpha)) {
        ++imageVersion_;
        update();
    } else {
        UpdateLayers();
    }
}

// ---- zoom ----

void TImageView::AfterZoom(bool changed, bool bestFitBefore)
{
    if (bestFitBefore != zoom_.IsBestFit())
        emit BestFitChanged(zoom_.IsBestFit());
    (void)changed;
    UpdateScrollbars();
    UpdateResampler();
    // A selection being drawn follows the new zoom.
    if (DrawingSelection)
        SelectionMove(PointerPos());
    update();
}

bool TImageView::ZoomIn()
{
    const bool before = zoom_.IsBestFit();
    const bool changed = zoom_.ZoomIn();
    AfterZoom(changed, before);
    return changed;
}

bool TImageView::ZoomOut()
{
    const bool before = zoom_.IsBestFit();
    const bool changed = zoom_.ZoomOut();
    AfterZoom(changed, before);
    return changed;
}

bool TImageView::ActualSize()
{
    const bool before = zoom_.IsBestFit();
    if (!zoom_.ActualSize())
        return false;
    AfterZoom(true, before);
    return true;
}

bool TImageView::BestFit()
{
    if (!zoom_.BestFit())
        return false;
    AfterZoom(true, false);
    return true;
}

void TImageView::Center()
{
    zoom_.Center();
    update();
}

void TImageView::UpdateResampler()
{
    if (document_->Empty())
        return;  // no ratio without an image: keep the last choice
    const TResampler resampler = zoom_.Factor() < 1.0 ? TResampler::Draft : TResampler::Nearest;
    if (resampler == resampler_)
        return;
    resampler_ = resampler;
    update();
}

void TImageView::SetImageHasAlpha(bool hasAlpha)
{
    document_->SetImageHasAlpha(hasAlpha);
}

TFloatPoint TImageView::ControlToImage(const QPointF& p) const
{
    return zoom_.ControlToImage(p.x() * dpr_, p.y() * dpr_);
}

QRect TImageView::ViewImageRect() const
{
    const TRect r = zoom_.ViewImageRect();
    if (dpr_ == 1.0)
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
    const int l = NearestInt(r.Left / dpr_), t = NearestInt(r.Top / dpr_);
    return QRect(QPoint(l, t), QPoint(NearestInt(r.Right / dpr_) - 1, NearestInt(r.Bottom / dpr_) - 1));
}

bool TImageView::ScrollBy(int dx, int dy)
{
    if (!zoom_.ScrollBy(ToDevice(dx), ToDevice(dy)))
        return false;
    update();
    return true;
}

// ---- scroll bars ----

void TImageView::UpdateScrollbars()
{
    const QRect vr = ViewImageRect();
    const TScrollbarGeometry g =
        ComputeScrollbars({vr.left(), vr.top(), vr.right() + 1, vr.bottom() + 1}, width(), height());
    const auto place = [](TMyBitmapLayer& layer, const TBitmap32& source, bool need, const TRect& thumb,
                          bool vertical) {
        if (!need) {
            layer.Bitmap.SetSize(0, 0);
            layer.Location = QRect();
            return;
        }
        const int len = vertical ? thumb.Height() : thumb.Width();
        // Rebuilt only when the length changes; otherwise only the position moves.
        if ((vertical ? layer.Bitmap.Height() : layer.Bitmap.Width()) != len)
            PaintThumb(layer.Bitmap, source, len, vertical);
        layer.Location = QRect(thumb.Left, thumb.Top, thumb.Width(), thumb.Height());
    };
    place(*horzScrollLayer_, horzSource_, g.NeedH, g.HorzThumb, false);
    place(*vertScrollLayer_, vertSource_, g.NeedV, g.VertThumb, true);
    horzScrollLayer_->Visible = true;
    vertScrollLayer_->Visible = true;
    Timer_HideScrollbars->stop();
    Timer_HideScrollbars->start();
    UpdateLayers();
}

void TImageView::ShowThumbs()
{
    horzScrollLayer_->Visible = true;
    vertScrollLayer_->Visible = true;
    Timer_HideScrollbars->stop();
    Timer_HideScrollbars->start();
    UpdateLayers();
}

void TImageView::Timer_HideScrollbarsTimer()
{
    Timer_HideScrollbars->stop();
    if (DraggingHorzThumb || DraggingVertThumb || Panning)
        return;
    if (isVisible()) {
        const QPoint p = PointerPos();
        const int vw = width(), vh = height();
        if (!vertScrollLayer_->Bitmap.Empty() && p.x() >= vw - ScrollbarStrip && p.x() < vw && p.y() >= 0 &&
            p.y() < vh)
            return;
        if (!horzScrollLayer_->Bitmap.Empty() && p.x() >= 0 && p.x() < vw && p.y() >= vh - ScrollbarStrip &&
            p.y() < vh)
            return;
    }
    horzScrollLayer_->Visible = false;
    vertScrollLayer_->Visible = false;
    UpdateLayers();
}

// ---- layers ----

TCustomLayer* TImageView::LayerAt(const QPointF& p) const
{
    const TLayerContext ctx = Context();
    for (TCustomLayer* layer : {static_cast<TCustomLayer*>(vertScrollLayer_.get()),
                                static_cast<TCustomLayer*>(horzScrollLayer_.get()),
                                static_cast<TCustomLayer*>(selectionLayer_.get())})
        if (layer->HitTest(p, ctx))
            return layer;
    return nullptr;
}

void TImageView::ApplyHoverCursor(const QPointF& pos, TCustomLayer* layer)
{
    std::optional<QCursor> c;
    if (layer)
        c = layer->MouseMove(pos, Context());
    setCursor(c ? *c : viewCursor_);
}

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

// ---- Qt events ----

void TImageView::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    ImageViewMouseDown(event->button(), event->modifiers(), pos, LayerAt(pos));
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks are not special: the second press is an ordinary press.
    mousePressEvent(event);
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    ImageViewMouseMove(event->modifiers(), pos, LayerAt(pos));
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    ImageViewMouseUp(event->button(), event->modifiers(), pos, LayerAt(pos));
}

void TImageView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Whole notches only; a smooth wheel or touchpad adds up its small steps.
    wheelRest_ += event->angleDelta().y();
    const QPointF pos = event->position();
    while (std::abs(wheelRest_) >= 120) {
        const int notch = wheelRest_ > 0 ? 120 : -120;
        wheelRest_ -= notch;
        ImageViewMouseWheel(event->modifiers(), notch, pos);
    }
}

void TImageView::resizeEvent(QResizeEvent* event)
{
    const bool hadSize =
        !event->oldSize().isEmpty() && event->oldSize().width() > 0 && event->oldSize().height() > 0;
    SyncViewSize();
    // An image presented before the view had a size (at start-up) is centered once it gets one.
    if (!hadSize)
        zoom_.Center();
    UpdateScrollbars();
    UpdateResampler();
}

void TImageView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (devicePixelRatioF() != dpr_) {
        SyncViewSize();
        UpdateScrollbars();
    }
}

QRect TImageView::LayerBounds() const
{
    QRect r;
    for (const TMyBitmapLayer* thumb : {horzScrollLayer_.get(), vertScrollLayer_.get()})
        if (thumb->Visible && !thumb->Bitmap.Empty())
            r |= thumb->Location;
    if (document_->SelectionVisible())
        r |= selectionLayer_->ViewRect(Context()).toAlignedRect().adjusted(-2, -2, 2, 2);
    return r;
}

void TImageView::UpdateLayers()
{
    // Only where a layer was or is now: the image under it comes from the cache.
    const QRect now = LayerBounds();
    const QRect dirty = (now | layerBounds_) & rect();
    layerBounds_ = now;
    if (!dirty.isEmpty())
        update(dirty);
}

void TImageView::RenderBackBuffer(const QRect& deviceRect)
{
    if (devicePixelRatioF() != dpr_)
        SyncViewSize();
    const int w = zoom_.ViewWidth(), h = zoom_.ViewHeight();
    if (buffer_.Width() != w || buffer_.Height() != h)
        buffer_.SetSizeUninitialized(w, h);
    TViewRenderParams params;
    params.ImageRect = zoom_.ViewImageRect();
    params.Blended = document_->ImageHasAlpha();
    params.CheckerSquare = std::max(1, NearestInt(CheckerSquare * dpr_));
    params.Draft = resampler_ == TResampler::Draft;
    const TBitmap32& image = cache_.Render(document_->Bitmap(), imageVersion_, w, h, params);
    const QRect area = (deviceRect.isNull() ? QRect(0, 0, w, h) : deviceRect) & QRect(0, 0, w, h);
    if (area.isEmpty())
        return;
    CopyRect(buffer_, area.left(), area.top(), image,
             {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    const TLayerContext ctx = Context();
    selectionLayer_->Paint(buffer_, ctx);
    horzScrollLayer_->Paint(buffer_, ctx);
    vertScrollLayer_->Paint(buffer_, ctx);
    layerBounds_ = LayerBounds();
}

void TImageView::paintEvent(QPaintEvent* event)
{
    // The part to draw, in device pixels, rounded outwards.
    const QRect logical = event->rect();
    const QRect device(QPoint(int(std::floor(logical.left() * dpr_)), int(std::floor(logical.top() * dpr_))),
                       QPoint(int(std::ceil((logical.right() + 1) * dpr_)) - 1,
                              int(std::ceil((logical.bottom() + 1) * dpr_)) - 1));
    RenderBackBuffer(device);
    if (buffer_.Empty())
        return;
    const QImage image(reinterpret_cast<const uchar*>(buffer_.Bits()), buffer_.Width(), buffer_.Height(),
                       buffer_.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.setClipRect(logical);
    QImage shown = image;
    shown.setDevicePixelRatio(dpr_);
    painter.drawImage(QPoint(0, 0), shown);
}

}  // namespace huebench
