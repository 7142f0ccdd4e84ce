#pragma once
// The frozen screen: a screenshot taken when a pick starts, shown full-screen in borderless windows
// of our own (one per monitor), so that the pipette can run over it where the live screen cannot
// be read (Wayland). The picture's pixels are laid 1:1 on the monitors' device pixels; the windows
// hand every pointer move and release to the pick, in Qt's global coordinates.
#include "platform/image_screen_pixels.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace huebench {

class TFrozenScreenWindow : public QWidget {
    Q_OBJECT
public:
    // area: the monitor this window covers, in global coordinates; picture: the whole desktop's.
    TFrozenScreenWindow(const TImageScreenPixels& pixels, const QRect& area);

    const QRect& Area() const { return area_; }

signals:
    // The pointer over the window, in global coordinates.
    void PointerMoved(const QPointF& global);
    void PointerReleased(const QPointF& global, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Our own mapping, not the window system's: a Wayland client is never told where its
    // windows are, but it knows which monitor each one fills.
    QPointF ToGlobal(const QPointF& local) const { return local + QPointF(area_.topLeft()); }

    const TImageScreenPixels& pixels_;
    QRect area_;
    QImage picture_;         // the window's part of the screenshot, in device pixels
    QPointF pictureOffset_;  // where it starts in this window, in device pixels
    QSizeF pictureScale_{1, 1};
};

// The windows of a frozen screen, one per monitor, shown together and deleted together (those the
// window system has not closed already).
class TFrozenScreenWindows {
public:
    TFrozenScreenWindows() = default;
    ~TFrozenScreenWindows();
    TFrozenScreenWindows(const TFrozenScreenWindows&) = delete;
    TFrozenScreenWindows& operator=(const TFrozenScreenWindows&) = delete;

    // make(monitor's geometry) gives each monitor its window, which is shown full-screen there; the
    // one under the pointer gets the keys.
    void Show(const std::function<TFrozenScreenWindow*(const QRect& area)>& make);
    const std::vector<QPointer<TFrozenScreenWindow>>& All() const { return windows_; }
    // The window showing a global point (null when none does) and that point in its coordinates.
    TFrozenScreenWindow* At(const QPointF& global, QPointF* local = nullptr) const;

private:
    std::vector<QPointer<TFrozenScreenWindow>> windows_;
};

class TFrozenScreen : public QObject {
    Q_OBJECT
public:
    // desktop: the union of the monitors the screenshot shows, in global coordinates.
    TFrozenScreen(TBitmap32 screenshot, const QRect& desktop, QObject* parent = nullptr);

    // The union of every monitor Qt knows, in global coordinates.
    static QRect VirtualDesktop();

    TImageScreenPixels& Pixels() { return pixels_; }
    // Shows a window on every monitor; the one under the pointer gets the keys.
    void Show();
    const std::vector<QPointer<TFrozenScreenWindow>>& Windows() const { return windows_.All(); }
    // The window showing a global point (null when none does) and that point in its coordinates.
    TFrozenScreenWindow* WindowAt(const QPointF& global, QPointF* local = nullptr) const
    {
        return windows_.At(global, local);
    }

signals:
    // The pointer over any of the windows, in global coordinates.
    void PointerMoved(const QPointF& global);
    void PointerReleased(const QPointF& global, Qt::MouseButton button);

private:
    TImageScreenPixels pixels_;
    TFrozenScreenWindows windows_;  // after pixels_, which they show: deleted first
};

}  // namespace huebench
