/*
 * Lets the user drag over a frozen screenshot to choose a rectangle, and delivers its pixels by
 * signal. StartAreaCapture copies the screen before a window covers it; the windows then translate
 * their input to global coordinates and hand it to the capture. The drag lives in the capture as
 * two device pixels, anchor_ and corner_, not in a window, so it can cross monitors. Input that
 * changes it ends in UpdateView, which repaints the windows and moves the magnifier. Once
 * finished_ is set, further input is ignored, so a capture reports one result.
 */
#include "app/area_capture.h"

#include "controls/magnifier.h"
#include "platform/screen_source.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace huebench {

namespace {

// One monitor's part of the frozen screen, with the chosen area, the crosshair and the pointer's
// input handed to the capture.
class TAreaWindow : public TFrozenScreenWindow {
public:
    TAreaWindow(TAreaCapture& capture, const QRect& area)
        : TFrozenScreenWindow(capture.Pixels(), area), capture_(capture)
    {
        setObjectName(QStringLiteral("AreaCapture"));
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override { capture_.Press(Global(e->position()), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { capture_.Move(Global(e->position())); }
    void mouseReleaseEvent(QMouseEvent* e) override { capture_.Release(Global(e->position()), e->button()); }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        switch (e->key()) {
        case Qt::Key_Escape:
            capture_.Cancel();
            break;
        case Qt::Key_Left:
            capture_.Nudge(-step, 0);
            break;
        case Qt::Key_Right:
            capture_.Nudge(step, 0);
            break;
        case Qt::Key_Up:
            capture_.Nudge(0, -step);
            break;
        case Qt::Key_Down:
            capture_.Nudge(0, step);
            break;
        default:
            TFrozenScreenWindow::keyPressEvent(e);
        }
    }

private:
    // The window's own origin is added so that the capture gets the same coordinates whichever
    // window the event came to.
    QPointF Global(const QPointF& local) const { return local + QPointF(Area().topLeft()); }
    // A device-pixel position (edges, not centres) in this window's coordinates.
    QPointF Local(double dx, double dy) const
    {
        // The scale is image pixels per global unit, separately for each axis: a 3840 pixel wide
        // image over a desktop 1920 wide gives sx = 2, so dx = 101 lies 50.5 units from the
        // desktop's left edge.
        const TImageScreenPixels& p = capture_.Pixels();
        const double sx = double(p.Image().Width()) / p.Desktop().width();
        const double sy = double(p.Image().Height()) / p.Desktop().height();
        return QPointF(p.Desktop().x() + dx / sx, p.Desktop().y() + dy / sy) - QPointF(Area().topLeft());
    }

    TAreaCapture& capture_;
};

void TAreaWindow::paintEvent(QPaintEvent* event)
{
    TFrozenScreenWindow::paintEvent(event);
    QPainter painter(this);
    const QRect area = capture_.Area();
    const QColor shade(0, 0, 0, 110);
    if (area.isEmpty()) {
        painter.fillRect(rect(), shade);
    } else {
        // right() and bottom() name the last pixels inside, so one is added to reach their outer
        // edges: columns 10 to 19 span the edges 10 to 20.
        const QRectF chosen(Local(area.left(), area.top()), Local(area.right() + 1.0, area.bottom() + 1.0));
        QRegion outside(rect());
        // Rounded outwards, so a unit the area covers only in part stays unshaded.
        outside -= QRegion(chosen.toAlignedRect());
        for (const QRect& r : outside)
            painter.fillRect(r, shade);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(chosen.adjusted(-0.5, -0.5, -0.5, -0.5));
    }
    // The crosshair through the centre of the pixel under the pointer, white with black dashes so
    // that it shows on any picture.
    const QPoint c = capture_.Corner();
    const QPointF centre = Local(c.x() + 0.5, c.y() + 0.5);
    for (const QPen& pen : {QPen(Qt::white, 0), QPen(Qt::black, 0, Qt::DashLine)}) {
        painter.setPen(pen);
        painter.drawLine(QPointF(0, centre.y()), QPointF(width(), centre.y()));
        painter.drawLine(QPointF(centre.x(), 0), QPointF(centre.x(), height()));
    }
}

}  // namespace

// Sorting the coordinates makes the drag's direction irrelevant: (12, 5) and (10, 9) give columns
// 10 to 12 and rows 5 to 9, a 3 x 5 area. Equal points give one pixel.
QRect AreaBetween(const QPoint& a, const QPoint& b, const QRect& bounds)
{
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    return r.intersected(bounds);
}

TAreaCapture::TAreaCapture(TBitmap32 screenshot, const QRect& desktop, QObject* parent)
    : QObject(parent), pixels_(std::move(screenshot), desktop)
{
}

void TAreaCapture::Show()
{
    windows_.Show([this](const QRect& area) { return new TAreaWindow(*this, area); });
    // No move event comes until the mouse moves, so the crosshair is placed here. The windows must
    // exist by now, as UpdateView looks for the one that hosts the magnifier. The half unit aims
    // at the middle of the pointer's position.
    Move(QPointF(QCursor::pos()) + QPointF(0.5, 0.5));
}

TMagnifier* TAreaCapture::Magnifier() const
{
    return magnifier_.data();
}

QRect TAreaCapture::Area() const
{
    return anchor_ ? AreaBetween(*anchor_, corner_,
                                 QRect(0, 0, pixels_.Image().Width(), pixels_.Image().Height()))
                   : QRect();
}

void TAreaCapture::Press(const QPointF& global, Qt::MouseButton button)
{
    if (finished_ || button != Qt::LeftButton)
        return;
    Move(global);
    // Move has just put corner_ under the press, so the drag starts as a single pixel. Move's
    // repaint ran before the anchor changed, hence the second UpdateView.
    anchor_ = corner_;
    UpdateView();
}

void TAreaCapture::Move(const QPointF& global)
{
    if (finished_)
        return;
    lastGlobal_ = global;
    // A position without a device pixel leaves the corner where it was.
    if (const auto d = pixels_.DevicePixel(global)) {
        const QRect all(0, 0, pixels_.Image().Width(), pixels_.Image().Height());
        corner_ =
            QPoint(std::clamp(d->x(), all.left(), all.right()), std::clamp(d->y(), all.top(), all.bottom()));
    }
    UpdateView();
}

void TAreaCapture::Release(const QPointF& global, Qt::MouseButton button)
{
    if (finished_ || button != Qt::LeftButton || !anchor_)
        return;
    // A release where the last move was keeps a corner the arrow keys moved.
    if (global != lastGlobal_)
        Move(global);
    Finish();
}

void TAreaCapture::Nudge(int dx, int dy)
{
    if (finished_)
        return;
    const TRect all{0, 0, pixels_.Image().Width(), pixels_.Image().Height()};
    // std::clamp needs its lower limit not above the upper one, which an empty image would break.
    if (all.IsEmpty())
        return;
    // Right and Bottom are exclusive here, hence the - 1. lastGlobal_ stays as it is, which lets
    // Release tell a nudged corner from a moved pointer.
    corner_ = QPoint(std::clamp(corner_.x() + dx, all.Left, all.Right - 1),
                     std::clamp(corner_.y() + dy, all.Top, all.Bottom - 1));
    UpdateView();
}

void TAreaCapture::Cancel()
{
    if (finished_)
        return;
    // Set before the signal, so a receiver that calls back into the capture finds it finished.
    finished_ = true;
    for (const QPointer<TFrozenScreenWindow>& w : windows_.All())
        if (w)
            w->hide();
    emit Cancelled();
}

void TAreaCapture::Finish()
{
    const QRect area = Area();
    finished_ = true;
    // This runs inside a window's own mouse handler, so the windows are hidden, not deleted.
    for (const QPointer<TFrozenScreenWindow>& w : windows_.All())
        if (w)
            w->hide();
    if (area.isEmpty()) {
        emit Cancelled();
        return;
    }
    TBitmap32 image;
    pixels_.ReadDeviceArea(area, image);
    emit Chosen(image);
}

void TAreaCapture::UpdateView()
{
    for (const QPointer<TFrozenScreenWindow>& w : windows_.All())
        if (w)
            w->update();
    QPointF local;
    TFrozenScreenWindow* host = windows_.At(pixels_.DeviceToGlobal(corner_), &local);
    if (!showMagnifier_ || !host) {
        if (magnifier_)
            magnifier_->hide();
        return;
    }
    // Inside the window under the pointer, as the pipette's over a frozen screen.
    if (!magnifier_ || magnifier_->parentWidget() != host) {
        delete magnifier_.data();
        magnifier_ = new TMagnifier;
        magnifier_->setParent(host, Qt::Widget);
    }
    const int zoom = kMagnifierDefaultZoom;
    const TRect src = MagnifierSourceRect({corner_.x(), corner_.y()}, MagnifierPixelCount(zoom));
    TBitmap32 square;
    pixels_.ReadDeviceArea(QRect(src.Left, src.Top, src.Width(), src.Height()), square);
    const QRect area = Area();
    // Before a drag the label gives the corner's coordinates, during one the area's size.
    const QString text = area.isEmpty() ? QStringLiteral("%1, %2").arg(corner_.x()).arg(corner_.y())
                                        : QStringLiteral("%1 x %2 px").arg(area.width()).arg(area.height());
    magnifier_->SetPixels(square, zoom, text);
    // floor rounds -0.5 to -1, where a plain cast would give 0.
    magnifier_->PlaceNear(QPoint(int(std::floor(local.x())), int(std::floor(local.y()))), host->rect());
    magnifier_->raise();
    magnifier_->show();
}

TAreaCapture* StartAreaCapture(TScreenSource& screen, bool showMagnifier, QObject* parent, QString* error)
{
    const QRect desktop = TFrozenScreen::VirtualDesktop();
    TBitmap32 shot;
    // bad_alloc is itself a std::exception, so its handler has to come first. Each failure writes
    // through error, which must not be null.
    try {
        screen.CopyScreenArea(screen.VirtualScreen(), shot);
    } catch (const std::bad_alloc&) {
        *error = QStringLiteral("Not enough memory for the screenshot.");
        return nullptr;
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        return nullptr;
    }
    if (shot.Empty() || desktop.isEmpty()) {
        *error = QStringLiteral("The screen cannot be read.");
        return nullptr;
    }
    auto* capture = new TAreaCapture(std::move(shot), desktop, parent);
    // Has to precede Show, whose first UpdateView already creates the magnifier if it is wanted.
    capture->SetShowMagnifier(showMagnifier);
    capture->Show();
    return capture;
}

}  // namespace huebench
