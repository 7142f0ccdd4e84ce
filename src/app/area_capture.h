#pragma once
// Capturing an area of the screen: the screen frozen as it was, shown full-screen on every monitor
// with a crosshair and the magnifier; a drag chooses the area (the arrow keys move the dragged
// corner by one device pixel), the release takes it, Escape gives up. The area is cut from the
// frozen picture in device pixels, so it is exactly what was on the screen.
#include "app/frozen_screen.h"
#include "imaging/bitmap32.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <optional>
#include <vector>

namespace huebench {

class TMagnifier;
class TScreenSource;

// The device pixels from one corner pixel to the other, both included, inside bounds.
QRect AreaBetween(const QPoint& a, const QPoint& b, const QRect& bounds);

class TAreaCapture : public QObject {
    Q_OBJECT
public:
    // screenshot: every monitor's device pixels; desktop: the rectangle it covers in Qt's global
    // coordinates.
    TAreaCapture(TBitmap32 screenshot, const QRect& desktop, QObject* parent = nullptr);

    void SetShowMagnifier(bool on) { showMagnifier_ = on; }
    // Shows the frozen screen; the window under the pointer takes the keys.
    void Show();

    // The chosen area so far in device pixels (empty before a drag), and whether a drag is on.
    QRect Area() const;
    bool Dragging() const { return anchor_.has_value(); }
    // The device pixel under the pointer (or where the arrow keys moved it).
    QPoint Corner() const { return corner_; }
    const std::vector<QPointer<TFrozenScreenWindow>>& Windows() const { return windows_.All(); }
    TMagnifier* Magnifier() const;
    TImageScreenPixels& Pixels() { return pixels_; }

    // Pointer and keys, in Qt's global coordinates (the windows call these).
    void Press(const QPointF& global, Qt::MouseButton button);
    void Move(const QPointF& global);
    void Release(const QPointF& global, Qt::MouseButton button);
    // Moves the dragged corner (or, before a drag, the crosshair) by one device pixel a step.
    void Nudge(int dx, int dy);
    void Cancel();

signals:
    // The area's pixels, opaque; the frozen screen is gone by then.
    void Chosen(const huebench::TBitmap32& image);
    void Cancelled();

private:
    void Finish();
    void UpdateView();

    TImageScreenPixels pixels_;
    TFrozenScreenWindows windows_;  // after pixels_, which they show: deleted first
    QPointer<TMagnifier> magnifier_;
    bool showMagnifier_ = true;
    bool finished_ = false;
    std::optional<QPoint> anchor_;  // the device pixel where the drag began
    QPoint corner_;                 // the device pixel under the pointer (or nudged there)
    QPointF lastGlobal_;            // the pointer's last position
};

// Freezes the whole screen as the screen source shows it and shows an area capture over it (child
// of parent). Null, with error set, when the screen cannot be read.
TAreaCapture* StartAreaCapture(TScreenSource& screen, bool showMagnifier, QObject* parent, QString* error);

}  // namespace huebench
