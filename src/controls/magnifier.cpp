/*
 * Shows an enlarged piece of the screen with a line of text in a frameless window that passes
 * mouse events through. SetPixels renders the picture once and fits the window to it; paintEvent
 * then only draws the stored result. PlaceNear works from the current picture's size, so call it
 * after SetPixels whenever the pixels or zoom change.
 */
#include "controls/magnifier.h"

#include "controls/paint_widget.h"

#include <QFontMetrics>
#include <QPainter>

namespace huebench {

namespace {

constexpr int kBorder = 1;
constexpr int kTextHeight = 20;

}  // namespace

TMagnifier::TMagnifier(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Magnifier"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize TMagnifier::WindowSize() const
{
    // At zoom 8 a 15 x 15 source becomes 120 x 120, so the window is 122 wide and 142 high.
    return {picture_.Width() + 2 * kBorder, picture_.Height() + 2 * kBorder + kTextHeight};
}

void TMagnifier::SetPixels(const TBitmap32& pixels, int zoom, const QString& text)
{
    zoom_ = zoom;
    picture_ = RenderMagnifier(pixels, zoom);
    text_ = text;
    if (size() != WindowSize())
        resize(WindowSize());
    update();
}

void TMagnifier::PlaceNear(const QPoint& pointer, const QRect& monitor)
{
    const QSize s = WindowSize();
    // QRect::right() and bottom() name the last pixel inside, while TRect ends one past it, hence
    // the + 1.
    const TIntPoint p =
        PlaceMagnifier({pointer.x(), pointer.y()}, s.width(), s.height(),
                       {monitor.left(), monitor.top(), monitor.right() + 1, monitor.bottom() + 1});
    move(p.X, p.Y);
}

void TMagnifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    // Blocks stay sharp at any device pixel ratio.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(kBorder, kBorder, picture_.Width(), picture_.Height()), BufferImage(picture_));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, kBorder + picture_.Height(), width(), kTextHeight + kBorder), Qt::AlignCenter,
                     text_);
}

}  // namespace huebench
