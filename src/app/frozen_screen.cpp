/*
 * Cuts a desktop screenshot into one picture per monitor and paints it back in full-screen
 * windows. A window turns its mouse events into global points, and the owning object passes them
 * on as its own signals. The window set creates its members through a caller's function, picks the
 * one to take the focus and finds a window by global point. The windows hold a reference to the
 * screenshot's pixels, so the pixels must outlive them.
 */
#include "app/frozen_screen.h"

#include "controls/paint_widget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace huebench {

TFrozenScreenWindow::TFrozenScreenWindow(const TImageScreenPixels& pixels, const QRect& area)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), pixels_(pixels),
      area_(area)
{
    setObjectName(QStringLiteral("FrozenScreen"));
    setWindowTitle(QStringLiteral("Huebench frozen screen"));
    // Closing must not delete the window, since the set that holds it does that.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends moves only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);

    // The device pixels under this monitor: from the first one whose top-left lies in it to the
    // first one past its bottom-right.
    const QRect desktop = pixels.Desktop();
    // Screenshot pixels per desktop unit: 5760 pixels over a desktop 3840 wide give 1.5, so a
    // monitor at x 1920 with width 1920 covers pixels 2880 to 5760. The desktop must not be empty,
    // as its size is the divisor.
    const double sx = double(pixels.Image().Width()) / desktop.width();
    const double sy = double(pixels.Image().Height()) / desktop.height();
    // Rounding down here and up at the far edges keeps pixels that the monitor covers partly: an
    // edge at 1251.25 becomes 1251 on the left but 1252 on the right.
    const int left = int(std::floor((area.left() - desktop.left()) * sx));
    const int top = int(std::floor((area.top() - desktop.top()) * sy));
    const int right = int(std::ceil((area.left() + area.width() - desktop.left()) * sx));
    const int bottom = int(std::ceil((area.top() + area.height() - desktop.top()) * sy));
    const QRect device = QRect(left, top, right - left, bottom - top)
                             .intersected(QRect(0, 0, pixels.Image().Width(), pixels.Image().Height()));
    // A monitor wholly outside the screenshot leaves the picture null, and its window is then
    // painted plain black. The copy gives the window pixels of its own.
    if (!device.isEmpty())
        picture_ = BufferImage(pixels.Image()).copy(device).convertToFormat(QImage::Format_RGB32);
    // The part clipped off at the left and top: if left is -10, the picture starts 10 device
    // pixels into the window.
    pictureOffset_ = QPointF(device.left() - left, device.top() - top);
    pictureScale_ = QSizeF(sx, sy);
}

void TFrozenScreenWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    // Drawn at the monitor's own density, each picture pixel is one device pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Dividing by the scale turns device pixels back into widget units: 2880 pixels at 1.5 fill
    // 1920 units.
    const QRectF target(pictureOffset_.x() / pictureScale_.width(),
                        pictureOffset_.y() / pictureScale_.height(), picture_.width() / pictureScale_.width(),
                        picture_.height() / pictureScale_.height());
    painter.drawImage(target, picture_);
}

void TFrozenScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, Qt keeps sending moves to the pressed window, so the local point can
    // lie outside it; adding the monitor's corner still gives a usable global point.
    emit PointerMoved(ToGlobal(event->position()));
}

void TFrozenScreenWindow::mouseReleaseEvent(QMouseEvent* event)
{
    emit PointerReleased(ToGlobal(event->position()), event->button());
}

// ---- the set of windows ----

TFrozenScreen::TFrozenScreen(TBitmap32 screenshot, const QRect& desktop, QObject* parent)
    : QObject(parent), pixels_(std::move(screenshot), desktop)
{
}

QRect TFrozenScreen::VirtualDesktop()
{
    // Starts as a null rectangle, which united ignores; with no screens it is returned as it is.
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}

void TFrozenScreen::Show()
{
    windows_.Show([this](const QRect& area) {
        // The signals are connected before the set shows the window, so no early move is lost.
        auto* w = new TFrozenScreenWindow(pixels_, area);
        connect(w, &TFrozenScreenWindow::PointerMoved, this, &TFrozenScreen::PointerMoved);
        connect(w, &TFrozenScreenWindow::PointerReleased, this, &TFrozenScreen::PointerReleased);
        return w;
    });
}

TFrozenScreenWindows::~TFrozenScreenWindows()
{
    // A window deleted elsewhere has already cleared its QPointer, and deleting null does nothing.
    for (const QPointer<TFrozenScreenWindow>& w : windows_)
        delete w.data();
}

void TFrozenScreenWindows::Show(const std::function<TFrozenScreenWindow*(const QRect& area)>& make)
{
    const QPoint pointer = QCursor::pos();
    TFrozenScreenWindow* focus = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        TFrozenScreenWindow* w = make(screen->geometry());
        windows_.emplace_back(w);
        // Screen and geometry are set before showing, so that full screen applies to this monitor.
        w->setScreen(screen);
        w->setGeometry(screen->geometry());
        w->showFullScreen();
        // The first window is the fallback; a later one replaces it only if the pointer is on its
        // monitor.
        if (!focus || screen->geometry().contains(pointer))
            focus = w;
    }
    if (focus) {
        focus->raise();
        focus->activateWindow();
        focus->setFocus();
    }
}

TFrozenScreenWindow* TFrozenScreenWindows::At(const QPointF& global, QPointF* local) const
{
    for (const QPointer<TFrozenScreenWindow>& w : windows_) {
        // QRectF counts its edges as inside, so a point on the border of two monitors belongs to
        // the window created first. For a monitor at (1920, 0), global (2000, 50) gives local (80,
        // 50). Without a match, local is left unchanged.
        if (w && QRectF(w->Area()).contains(global)) {
            if (local)
                *local = global - QPointF(w->Area().topLeft());
            return w;
        }
    }
    return nullptr;
}

}  // namespace huebench
