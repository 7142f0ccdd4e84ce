#pragma once
// The image view: shows the document zoomed and scrolled, with the overlay scroll bar thumbs and
// the selection's rubber band as layers over it, and the pointer handling of the editor (thumb
// dragging, wheel, panning, drawing the selection with its size readout, automatic scrolling).
// It draws into a back buffer of device pixels, so the image stays crisp on a HiDPI screen.
#include "controls/my_hint.h"
#include "editor/aux_layers.h"
#include "editor/image_document.h"
#include "editor/view_render.h"
#include "editor/zoom_model.h"
#include "imaging/bitmap32.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace huebench {

class TImageView : public QWidget {
    Q_OBJECT

public:
    TImageView(TImageDocument* document, QWidget* parent = nullptr);
    ~TImageView() override;

    TImageDocument* Document() const { return document_; }
    const TZoomModel& Zoom() const { return zoom_; }
    double DevicePixelRatio() const { return dpr_; }

    // The pictures the thumbs are cut from, and the view's own cursors (the cross over the image,
    // the open and the closed hand).
    void SetScrollbarBitmaps(const TBitmap32& horz, const TBitmap32& vert);
    void SetCursors(const QCursor& cross, const QCursor& drag1, const QCursor& drag2);

    // --- zoom; each returns whether anything changed ---
    bool ZoomIn();
    bool ZoomOut();
    bool ActualSize();
    bool BestFit();
    bool IsBestFit() const { return zoom_.IsBestFit(); }
    float Scale() const { return zoom_.Scale(); }
    void Center();

    void UpdateScrollbars();
    // The display resampler for the current zoom: reduced images are averaged, enlarged ones
    // sampled nearest.
    void UpdateResampler();
    enum class TResampler { Nearest, Draft };
    TResampler Resampler() const { return resampler_; }
    void SetImageHasAlpha(bool hasAlpha);

    // In view coordinates (logical pixels).
    TFloatPoint ControlToImage(const QPointF& p) const;
    QRect ViewImageRect() const;
    // Scrolls by view pixels, clamped; positive shows more of the right side / bottom.
    bool ScrollBy(int dx, int dy);

    // --- keyboard commands that act on the view ---
    // Arrow keys: scroll, let a selection being drawn follow, update the bars.
    void ScrollByKey(int dx, int dy);
    // Escape during a selection drag: the selection as it was before; false when none was drawn.
    bool CancelSelectionDrag();
    // Ctrl+A: the whole image.
    void SelectAll();
    // Ctrl pressed and released: the pan mode's hand cursor.
    void CtrlKeyDown();
    void CtrlKeyUp();

    // --- the layers, in painting order (the last on top) ---
    TMyRubberbandLayer* SelectionLayer() const { return selectionLayer_.get(); }
    TMyBitmapLayer* HorzScrollLayer() const { return horzScrollLayer_.get(); }
    TMyBitmapLayer* VertScrollLayer() const { return vertScrollLayer_.get(); }
    // The topmost layer whose area holds p, or null.
    TCustomLayer* LayerAt(const QPointF& p) const;

    // --- pointer state ---
    bool DraggingHorzThumb = false;
    bool DraggingVertThumb = false;
    bool DrawingSelection = false;
    bool Panning = false;
    bool QuietMouseMove = false;
    bool CtrlHeld = false;
    QPoint DragOrigin;
    TFloatPoint SelectionAnchor;
    TFloatRect SavedSelection;
    bool IsDragging() const { return DraggingHorzThumb || DraggingVertThumb || DrawingSelection || Panning; }
    TMyHintWindow* SizeHint() const { return sizeHint_; }
    QCursor ViewCursor() const { return viewCursor_; }

    QTimer* Timer_HideScrollbars = nullptr;
    QTimer* Timer_ImageScroll = nullptr;

    // The handlers, callable directly (the keys and the timers run the move handling themselves).
    void ImageViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                            TCustomLayer* layer);
    void ImageViewMouseMove(Qt::KeyboardModifiers shift, QPointF pos, TCustomLayer* layer);
    void ImageViewMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                          TCustomLayer* layer);
    void ImageViewMouseWheel(Qt::KeyboardModifiers shift, int delta, QPointF pos);
    void Timer_ImageScrollTimer();
    void Timer_HideScrollbarsTimer();

    // The back buffer as last painted (device pixels) and a paint of it now, for tests and benchmarks.
    const TBitmap32& BackBuffer() const { return buffer_; }
    void RenderBackBuffer(const QRect& deviceRect = QRect());

signals:
    // Best-fit mode entered or left: the Best Fit button follows.
    void BestFitChanged(bool bestFit);
    // A button went up and whatever drag it ended is over.
    void DragEnded();

protected:
    // The pointer position in view coordinates (tests replace it).
    virtual QPoint PointerPos() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DocumentChanged(unsigned changes);
    void SyncViewSize();
    void AfterZoom(bool changed, bool bestFitBefore);
    void SelectionMove(QPointF pos);
    void UpdateSizeHint(QPointF pos);
    void FreeSizeHint();
    void ShowThumbs();
    void ApplyHoverCursor(const QPointF& pos, TCustomLayer* layer);
    TLayerContext Context() const { return {&zoom_, dpr_}; }
    QRect LayerBounds() const;
    void UpdateLayers();
    int ToDevice(int v) const;

    TImageDocument* document_;
    int listener_ = 0;
    TZoomModel zoom_;
    double dpr_ = 1.0;
    TResampler resampler_ = TResampler::Nearest;
    TBitmap32 buffer_;
    TImageLayerCache cache_;
    std::uint64_t imageVersion_ = 1;
    QRect layerBounds_;  // where the layers were last painted
    TBitmap32 horzSource_, vertSource_;
    std::unique_ptr<TMyRubberbandLayer> selectionLayer_;
    std::unique_ptr<TMyBitmapLayer> horzScrollLayer_;
    std::unique_ptr<TMyBitmapLayer> vertScrollLayer_;
    QCursor crossCursor_{Qt::CrossCursor}, drag1Cursor_{Qt::OpenHandCursor},
        drag2Cursor_{Qt::ClosedHandCursor};
    QCursor viewCursor_{Qt::CrossCursor};
    QPointer<TMyHintWindow> sizeHint_;
    int wheelRest_ = 0;
};

}  // namespace huebench
