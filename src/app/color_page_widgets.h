#pragma once
// Small widgets of the Select Color page: an image control that shows a base bitmap with bitmap
// layers blended over it (the color map and the color bar), and a color swatch.
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class QPainter;

namespace huebench {

// The base bitmap sits at BitmapOffset; each layer draws its bitmap at its location, blended by its
// draw mode and master alpha. Only the parts that changed are composed again: callers say what
// changed with the Invalidate calls and SetLayerLocation. Layers take no mouse input.
class TLayeredImage : public QWidget {
    Q_OBJECT
public:
    explicit TLayeredImage(QWidget* parent = nullptr);

    TBitmap32 Bitmap;
    QPoint BitmapOffset;

    // Returns the layer's index; its bitmap stays at the same address for the widget's life.
    int AddLayer(const QRect& location, TDrawMode mode);
    TBitmap32& LayerBitmap(int layer) { return layers_[std::size_t(layer)].Bitmap; }
    QRect LayerLocation(int layer) const { return layers_[std::size_t(layer)].Location; }
    void SetLayerLocation(int layer, const QRect& location);

    void InvalidateBitmap();
    void InvalidateLayer(int layer);
    // A layer drawn as lines and shapes (the map's ring, the bar's triangles): on a screen scaled
    // above 1 it is painted at the device pixel ratio over the composed buffer instead of being a
    // pixel-doubled bitmap. The painter's origin is the layer's top-left corner, in logical pixels.
    // A drawing kept with the layer and run at every paint, not an event.
    void SetLayerVector(int layer, std::function<void(QPainter&)> draw);

    // What the last paint composed (widget coordinates), and how many pixels in all: for tests and
    // the benchmark of a drag step.
    QRect LastComposedRect() const { return lastComposed_; }
    long ComposedPixels() const { return composedPixels_; }
    // Composes the given part into the back buffer, as a paint does.
    void Compose(const QRect& rect);
    const TBitmap32& Buffer() const { return buffer_; }

signals:
    // X, Y in widget coordinates; a move reports no button.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TLayer {
        TBitmap32 Bitmap;
        QRect Location;
        std::function<void(QPainter&)> Vector;  // the layer's drawing, see SetLayerVector
    };
    // The vector layers are left out of the composed buffer (painted at the device pixel ratio).
    bool vectorLayers_ = false;
    std::deque<TLayer> layers_;
    TBitmap32 buffer_;
    QRect lastComposed_;
    long composedPixels_ = 0;
};

// A filled rectangle with an outline, both in one color; double-click and drag-and-drop between
// swatches are reported to the page. A swatch takes a drop only from another swatch beside it.
class TColorShape : public QWidget {
    Q_OBJECT
public:
    explicit TColorShape(QWidget* parent = nullptr);
    BgrColor Color() const { return color_; }
    void SetColor(BgrColor color);

    // Whether a drag from Source may drop here: another swatch with the same parent.
    bool AcceptsDragFrom(const QObject* Source) const;

    static const char* const MimeType;

signals:
    void DoubleClicked();
    void Dropped(QObject* Source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    BgrColor color_ = 0;
    bool pressed_ = false;
    QPoint pressPos_;
};

// The recent colors as a grid of small swatches, newest first, left to right and top to bottom; a
// translucent color shows over a checkerboard. A left click takes a color, a right click removes it.
class TColorHistoryView : public QWidget {
    Q_OBJECT
public:
    explicit TColorHistoryView(int columns, int rows, QWidget* parent = nullptr);
    void SetColors(std::vector<TColor32> colors);
    const std::vector<TColor32>& Colors() const { return colors_; }
    // The cell of entry `index` in widget coordinates; -1 when no entry lies at `pos`.
    QRect CellRect(int index) const;
    int IndexAt(const QPoint& pos) const;

signals:
    // A left click on entry index, and a right click (or the menu key) on it.
    void TakeColor(int index);
    void RemoveColor(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int columns_, rows_;
    std::vector<TColor32> colors_;
};

}  // namespace huebench
