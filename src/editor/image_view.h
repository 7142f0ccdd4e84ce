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

#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace huebench {

class TImageView;

// A way of working on the image with the left button: the selection (the view's own, current
// unless another is set) or a marking tool. The view hands the current tool the left-button
// presses on the image (not on a scroll thumb, not with Ctrl, which pans), the moves until the
// release, and Escape during its drag; thumbs, panning, the wheel and the zoom stay the view's.
// A tool that changes the image does so through the editor (a step of its history), so the view
// only shows the result.
class TViewTool {
public:
    virtual ~TViewTool() = default;
    // pos is in view coordinates (view.ControlToImage gives image coordinates); layer is the
    // topmost layer under it, or null.
    virtual void Press(TImageView& view, QPointF pos, TCustomLayer* layer) = 0;
    // Only between Press and Release (or CancelDrag): the pointer moved, or the image moved under it.
    virtual void Move(TImageView& view, QPointF pos) = 0;
    virtual void Release(TImageView& view, QPointF pos) = 0;
    // Escape during the drag: everything as before the press.
    virtual void CancelDrag(TImageView& view) = 0;
    virtual bool Dragging() const = 0;
};

// Draws the selection's rectangle; pressing on a shown selection resizes it from that side.
class TSelectionTool : public TViewTool {
public:
    void Press(TImageView& view, QPointF pos, TCustomLayer* layer) override;
    void Move(TImageView& view, QPointF pos) override;
    void Release(TImageView& view, QPointF pos) override;
    void CancelDrag(TImageView& view) override;
    bool Dragging() const override { return drawing_; }
    // The corner that holds while drawing, and the selection before the press (Escape's way back).
    const TFloatPoint& Anchor() const { return anchor_; }
    const TFloatRect& SavedSelection() const { return saved_; }

private:
    void UpdateSizeHint(TImageView& view, QPointF pos);

    bool drawing_ = false;
    QPoint origin_;
    TFloatPoint anchor_;
    TFloatRect saved_;
};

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

    // --- the tool the left button works with ---
    // Not owned; null brings back the selection. A drag of the tool going away is cancelled.
    void SetTool(TViewTool* tool);
    TViewTool* Tool() const { return tool_; }
    TSelectionTool* SelectionTool() { return &selectionTool_; }
    bool ToolDragging() const { return tool_->Dragging(); }
    // Keeps the image scrolling while the pointer is near or beyond the view's edge during a
    // tool's drag (tools call it from Move).
    void FollowPointer(QPointF pos);

    // --- keyboard commands that act on the view ---
    // Arrow keys: scroll, let a tool's drag follow, update the bars.
    void ScrollByKey(int dx, int dy);
    // Escape during a tool's drag: back to how it was before the press; false when none was going on.
    bool CancelToolDrag();
    // Ctrl+A: the whole image.
    void SelectAll();
    // Ctrl pressed and released: the pan mode's hand cursor.
    void CtrlKeyDown();
    void CtrlKeyUp();
    bool CtrlHeld() const { return ctrlHeld_; }

    // --- the layers, in painting order (the last on top) ---
    TMyRubberbandLayer* SelectionLayer() const { return selectionLayer_.get(); }
    // Drawn over the image and under the selection (the marks); not owned, null for none.
    void SetMarksLayer(TCustomLayer* layer);
    TCustomLayer* MarksLayer() const { return marksLayer_; }
    TMyBitmapLayer* HorzScrollLayer() const { return horzScrollLayer_.get(); }
    TMyBitmapLayer* VertScrollLayer() const { return vertScrollLayer_.get(); }
    // The topmost layer whose area holds p, or null.
    TCustomLayer* LayerAt(const QPointF& p) const;

    // --- pointer state ---
    bool DraggingThumb() const { return draggingHorzThumb_ || draggingVertThumb_; }
    bool Panning() const { return panning_; }
    // A scroll bar thumb dragged or the image panned (Escape leaves those alone).
    bool DraggingOther() const { return DraggingThumb() || panning_; }
    bool IsDragging() const { return DraggingOther() || ToolDragging(); }
    TMyHintWindow* SizeHint() const { return sizeHint_; }
    QCursor ViewCursor() const { return viewCursor_; }

    // The handlers, callable directly (the keys and the timers run the move handling themselves).
    void ImageViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                            TCustomLayer* layer);
    void ImageViewMouseMove(Qt::KeyboardModifiers shift, QPointF pos, TCustomLayer* layer);
    void ImageViewMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos,
                          TCustomLayer* layer);
    void ImageViewMouseWheel(Qt::KeyboardModifiers shift, int delta, QPointF pos);
    void Timer_ImageScrollTimer();
    void Timer_HideScrollbarsTimer();
    // The next pointer move recomputes the cursor without popping up the bars.
    void SetQuietMouseMove() { quietMouseMove_ = true; }
    bool QuietMouseMove() const { return quietMouseMove_; }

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
    friend class TSelectionTool;
    void DocumentChanged(unsigned changes);
    void SyncViewSize();
    void AfterZoom(bool changed, bool bestFitBefore);
    void FreeSizeHint();
    void ShowThumbs();
    void ApplyHoverCursor(const QPointF& pos, TCustomLayer* layer);
    TLayerContext Context() const { return {&zoom_, dpr_}; }
    QRect LayerBounds() const;
    void UpdateLayers();
    int ToDevice(int v) const;

    TImageDocument* document_;
    int listener_ = 0;
    TSelectionTool selectionTool_;
    TViewTool* tool_ = &selectionTool_;
    QTimer* Timer_HideScrollbars = nullptr;
    QTimer* Timer_ImageScroll = nullptr;
    bool draggingHorzThumb_ = false;
    bool draggingVertThumb_ = false;
    bool panning_ = false;
    bool quietMouseMove_ = false;
    bool ctrlHeld_ = false;
    QPoint dragOrigin_;
    TZoomModel zoom_;
    double dpr_ = 1.0;
    TResampler resampler_ = TResampler::Nearest;
    TBitmap32 buffer_;
    TImageLayerCache cache_;
    std::uint64_t imageVersion_ = 1;
    QRect layerBounds_;  // where the layers were last painted
    TBitmap32 horzSource_, vertSource_;
    std::unique_ptr<TMyRubberbandLayer> selectionLayer_;
    TCustomLayer* marksLayer_ = nullptr;
    std::unique_ptr<TMyBitmapLayer> horzScrollLayer_;
    std::unique_ptr<TMyBitmapLayer> vertScrollLayer_;
    QCursor crossCursor_{Qt::CrossCursor}, drag1Cursor_{Qt::OpenHandCursor},
        drag2Cursor_{Qt::ClosedHandCursor};
    QCursor viewCursor_{Qt::CrossCursor};
    QPointer<TMyHintWindow> sizeHint_;
    int wheelRest_ = 0;
};

}  // namespace huebench
