/*
 * Shows the document through a zoom and passes Qt's mouse events on to the view's own handlers.
 * Widget positions are in logical pixels while zoom_ and the back buffer work in device pixels;
 * dpr_ converts between them and has to be current before either is used. Document changes arrive
 * through a listener, zoom steps end in AfterZoom, and both lead to a repaint. RenderBackBuffer
 * copies the cached image and paints the layers over it, so a moved layer needs just its own area
 * again.
 */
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

// Side of a square in logical pixels; RenderBackBuffer scales it, so a ratio of 1.5 gives 12
// device pixels.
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
    // The thumbs hide one second after they were last shown; the handler stops the timer itself.
    Timer_HideScrollbars->setInterval(1000);
    connect(Timer_HideScrollbars, &QTimer::timeout, this, &TImageView::Timer_HideScrollbarsTimer);
    Timer_ImageScroll = new QTimer(this);
    Timer_ImageScroll->setObjectName(QStringLiteral("Timer_ImageScroll"));
    Timer_ImageScroll->setInterval(50);
    connect(Timer_ImageScroll, &QTimer::timeout, this, &TImageView::Timer_ImageScrollTimer);

    setObjectName(QStringLiteral("ImageView"));
    // Qt then leaves out clearing the background, so paintEvent has to cover the whole exposed
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is down and the hover cursor would not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(viewCursor_);
    // The listener reports later changes only, so the present size is fetched here.
    zoom_.SetImageSize(document_->Width(), document_->Height());
    listener_ = document_->AddListener([this](unsigned changes) { DocumentChanged(changes); });
    SyncViewSize();
}

TImageView::~TImageView()
{
    // The listener holds this view's pointer; left in place, the next change would call a
    // destroyed view. The document must therefore outlive the view.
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
    viewCursor_ = ctrlHeld_ ? drag1Cursor_ : crossCursor_;
    setCursor(viewCursor_);
}

int TImageView::ToDevice(int v) const
{
    // Logical to device pixels: 50 at a ratio of 1.5 is 75.
    return NearestInt(v * dpr_);
}

void TImageView::SyncViewSize()
{
    dpr_ = devicePixelRatioF();
    // Rounded up so that a partly covered device pixel at the edge is drawn too: 101 at 1.25 is
    // 126.25 and gives 127. The small subtraction absorbs floating-point error: 100 * 1.1 comes
    // out a hair above 110 and would otherwise give 111.
    zoom_.SetViewSize(int(std::ceil(width() * dpr_ - 1e-9)), int(std::ceil(height() * dpr_ - 1e-9)));
}

void TImageView::DocumentChanged(unsigned changes)
{
    if (changes & dcPixels) {
        // An edit that keeps the size leaves the zoom and the scroll position alone.
        if (document_->Width() != zoom_.ImageWidth() || document_->Height() != zoom_.ImageHeight()) {
            zoom_.SetImageSize(document_->Width(), document_->Height());
            UpdateScrollbars();
            UpdateResampler();
        }
    }
    if (changes & (dcPixels | dcAlpha)) {
        // The cache is told of new content by this number; without the step it would be asked for
        // the same version although the pixels or the blending differ. Marks are painted after the
        // cached image, so they need a repaint but no new version.
        ++imageVersion_;
        update();
    } else if (changes & dcMarks) {
        update();  // marks may be anywhere
    } else {
        // Selection and file state changes end here and repaint the layer area alone.
        UpdateLayers();
    }
}

// ---- zoom ----

void TImageView::AfterZoom(bool changed, bool bestFitBefore)
{
    // The caller reads bestFitBefore ahead of the zoom step, so the signal marks a real switch
    // into or out of best fit.
    if (bestFitBefore != zoom_.IsBestFit())
        emit BestFitChanged(zoom_.IsBestFit());
    (void)changed;
    UpdateScrollbars();
    UpdateResampler();
    // A tool's drag follows the new zoom.
    if (tool_->Dragging())
        tool_->Move(*this, PointerPos());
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
    // Passing false as the earlier state makes BestFitChanged go out whenever the zoom now reports
    // best fit.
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
    // Shrinking, say at 0.5, uses Draft; from 1.0 upwards Nearest is taken.
    const TResampler resampler = zoom_.Factor() < 1.0 ? TResampler::Draft : TResampler::Nearest;
    if (resampler == resampler_)
        return;
    resampler_ = resampler;
    update();
}

void TImageView::SetImageHasAlpha(bool hasAlpha)
{
    // No repaint here: a real change comes back through the listener as dcAlpha, which does it.
    document_->SetImageHasAlpha(hasAlpha);
}

TFloatPoint TImageView::ControlToImage(const QPointF& p) const
{
    return zoom_.ControlToImage(p.x() * dpr_, p.y() * dpr_);
}

QRect TImageView::ViewImageRect() const
{
    const TRect r = zoom_.ViewImageRect();
    // TRect's right and bottom lie one past the last pixel, QRect's corners on it, hence the - 1:
    // 10 to 110 becomes 10 to 109, still 100 wide.
    if (dpr_ == 1.0)
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
    // The edges are converted, not the width: at 1.5, device 15 to 165 becomes 10 to 110, stored
    // as 10 to 109.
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
    // The + 1 turns QRect's inclusive corners back into exclusive edges.
    const TScrollbarGeometry g =
        ComputeScrollbars({vr.left(), vr.top(), vr.right() + 1, vr.bottom() + 1}, width(), height());
    const auto place = [](TMyBitmapLayer& layer, const TBitmap32& source, bool need, const TRect& thumb,
                          bool vertical) {
        // An empty bitmap stands for "no bar": the hide timer and LayerBounds test for it.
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
    // Starts the second anew, so thumbs stay up while zooming or scrolling goes on.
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
    // Leaving early keeps the thumbs visible with the timer stopped. They stay until ShowThumbs or
    // UpdateScrollbars starts it again; the same goes for a pointer resting on a bar's strip
    // below.
    if (DraggingOther())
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

void TImageView::SetMarksLayer(TCustomLayer* layer)
{
    // Just the pointer is kept: the view does not delete the layer, which must stay alive until
    // another or null is set.
    marksLayer_ = layer;
    update();
}

TCustomLayer* TImageView::LayerAt(const QPointF& p) const
{
    const TLayerContext ctx = Context();
    // The reverse of the painting order, so where layers overlap the press goes to the one seen on
    // top. The marks layer is not among them.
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
    // A layer without a cursor of its own falls back to the view's.
    setCursor(c ? *c : viewCursor_);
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
    // With 50 left over, a step of 80 makes 130: one notch is sent and 10 kept. A step of -300
    // from zero sends two notches and keeps -60. The sign of the rest gives the direction.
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
    // Center needs the new view size, so this comes first.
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
    // The ratio can change without a resize, for instance when the window moves to a screen with
    // another scale. RenderBackBuffer checks again before it draws.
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
    // Rounded outward to whole pixels, with 2 more on each side as room for what is drawn along
    // the edge. Marks are left out because their changes repaint the whole view.
    if (document_->SelectionVisible())
        r |= selectionLayer_->ViewRect(Context()).toAlignedRect().adjusted(-2, -2, 2, 2);
    return r;
}

void TImageView::UpdateLayers()
{
    // Only where a layer was or is now: the image under it comes from the cache.
    const QRect now = LayerBounds();
    // A layer moving from 10..20 to 30..40 dirties 10..40; repainting just the new place would
    // leave the old picture standing.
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
    // The new memory holds no defined pixels. That does no harm because each paint first copies
    // the image over the area it is about to show.
    if (buffer_.Width() != w || buffer_.Height() != h)
        buffer_.SetSizeUninitialized(w, h);
    TViewRenderParams params;
    params.ImageRect = zoom_.ViewImageRect();
    params.Blended = document_->ImageHasAlpha();
    params.CheckerSquare = std::max(1, NearestInt(CheckerSquare * dpr_));
    params.Draft = resampler_ == TResampler::Draft;
    const TBitmap32& image = cache_.Render(document_->Bitmap(), imageVersion_, w, h, params);
    // A null rectangle asks for the whole buffer; anything else is cut to it.
    const QRect area = (deviceRect.isNull() ? QRect(0, 0, w, h) : deviceRect) & QRect(0, 0, w, h);
    if (area.isEmpty())
        return;
    // Comes before the layers, as it wipes their earlier drawing from this area. Then marks,
    // selection and thumbs follow from bottom to top.
    CopyRect(buffer_, area.left(), area.top(), image,
             {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    const TLayerContext ctx = Context();
    if (marksLayer_ && marksLayer_->Visible)
        marksLayer_->Paint(buffer_, ctx);
    selectionLayer_->Paint(buffer_, ctx);
    horzScrollLayer_->Paint(buffer_, ctx);
    vertScrollLayer_->Paint(buffer_, ctx);
    // Remembers where the layers were just painted, so the next UpdateLayers can clear them there.
    layerBounds_ = LayerBounds();
}

void TImageView::paintEvent(QPaintEvent* event)
{
    // The part to draw, in device pixels, rounded outwards.
    const QRect logical = event->rect();
    // Logical pixels 1 to 2 at a ratio of 1.5 cover 1.5 to 4.5 and give device pixels 1 to 4. The
    // + 1 and - 1 go from QRect's inclusive edge to the exclusive one and back.
    const QRect device(QPoint(int(std::floor(logical.left() * dpr_)), int(std::floor(logical.top() * dpr_))),
                       QPoint(int(std::ceil((logical.right() + 1) * dpr_)) - 1,
                              int(std::ceil((logical.bottom() + 1) * dpr_)) - 1));
    RenderBackBuffer(device);
    if (buffer_.Empty())
        return;
    // Wraps the buffer's memory without copying, so buffer_ must keep its size and place until the
    // drawing is done. Format_RGB32 ignores the alpha byte, and the view comes out opaque.
    const QImage image(reinterpret_cast<const uchar*>(buffer_.Bits()), buffer_.Width(), buffer_.Height(),
                       buffer_.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.setClipRect(logical);
    QImage shown = image;
    // Makes one buffer pixel land on one device pixel: 600 pixels at 1.5 fill 400 logical ones
    // instead of being scaled up.
    shown.setDevicePixelRatio(dpr_);
    painter.drawImage(QPoint(0, 0), shown);
}

}  // namespace huebench
