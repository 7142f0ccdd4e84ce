#pragma once
// The layers over the image view: the overlay scroll bar thumbs (a bitmap at a place in the view)
// and the selection's rubber band (a rectangle in image coordinates, drawn as a stippled frame).
// Each answers whether a point hits it and which cursor it wants there, and paints itself into the
// view's back buffer.
#include "editor/image_document.h"
#include "editor/zoom_model.h"
#include "imaging/bitmap32.h"

#include <QCursor>
#include <QPointF>
#include <QRect>
#include <optional>

namespace huebench {

// How a layer maps between the view (logical pixels), the back buffer (device pixels) and the image.
struct TLayerContext {
    const TZoomModel* Zoom = nullptr;  // device pixels
    double Dpr = 1.0;
};

class TCustomLayer {
public:
    virtual ~TCustomLayer() = default;
    bool Visible = false;
    QCursor Cursor;
    virtual bool HitTest(const QPointF& p, const TLayerContext& ctx) const = 0;
    // The cursor the layer shows while the pointer moves over it, or none to leave the view's.
    virtual std::optional<QCursor> MouseMove(const QPointF& p, const TLayerContext& ctx);
    virtual void Paint(TBitmap32& buffer, const TLayerContext& ctx) const = 0;
};

class TMyBitmapLayer : public TCustomLayer {
public:
    TMyBitmapLayer();
    TBitmap32 Bitmap;  // drawn blended; empty draws nothing
    QRect Location;    // in view coordinates; stays put when the image scrolls
    bool IgnoreMouseMove = false;

    bool HitTest(const QPointF& p, const TLayerContext& ctx) const override;
    std::optional<QCursor> MouseMove(const QPointF& p, const TLayerContext& ctx) override;
    void Paint(TBitmap32& buffer, const TLayerContext& ctx) const override;
};

// Builds a thumb of the given length from its source picture: the first and last 9 pixels along
// the length are copied, the middle is stretched between them.
void PaintThumb(TBitmap32& thumb, const TBitmap32& source, int length, bool vertical);

class TMyRubberbandLayer : public TCustomLayer {
public:
    static constexpr int HandleSize = 4;
    explicit TMyRubberbandLayer(const TImageDocument* document) : document_(document) {}

    // While a selection is drawn only the frame is active; once done, the corners too.
    bool CornersActive = false;
    bool IgnoreMouseMove = false;
    // The frame's repeating pattern of 4 white and 4 black pixels starts here.
    int StippleCounter = 0;

    // The selection's rectangle in view coordinates (logical pixels, fractional).
    QRectF ViewRect(const TLayerContext& ctx) const;
    bool HitTest(const QPointF& p, const TLayerContext& ctx) const override;
    std::optional<QCursor> MouseMove(const QPointF& p, const TLayerContext& ctx) override;
    void Paint(TBitmap32& buffer, const TLayerContext& ctx) const override;
    // Forgets the edge or corner the pointer was last over.
    void CancelDrag() { hover_ = Qt::ArrowCursor; }

private:
    const TImageDocument* document_;
    Qt::CursorShape hover_ = Qt::ArrowCursor;
};

}  // namespace huebench
