#include "controls/my_button.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/paint_widget.h"

namespace huebench {

TMyButton::TMyButton(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    icon_.Icon.DrawMode = TDrawMode::dmBlend;
    resize(90, 26);
}

QSize TMyButton::sizeHint() const { return size(); }

void TMyButton::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    FullRepaint();
}

void TMyButton::SetIcon(const TBitmap32& icon)
{
    const TDrawMode mode = icon_.Icon.DrawMode;
    const std::uint8_t master = icon_.Icon.MasterAlpha;
    icon_.Icon = icon;  // a copy: the caller keeps its bitmap
    icon_.Icon.DrawMode = mode;
    icon_.Icon.MasterAlpha = master;
    icon_.DisabledIcon.reset();
    FullRepaint();
}

#define HUEBENCH_SETTER(Name, field)      \
    void TMyButton::Set##Name(decltype(field) value) \
    {                                      \
        if (value == field)                \
            return;                        \
        field = value;                     \
        FullRepaint();                     \
    }
HUEBENCH_SETTER(IconOffset, iconOffset_)
HUEBENCH_SETTER(HorzOffset, horzOffset_)
HUEBENCH_SETTER(Alignment, alignment_)
HUEBENCH_SETTER(State, state_)
#undef HUEBENCH_SETTER

void TMyButton::SetColors(const TMyButtonColors& colors)
{
    if (colors == colors_)
        return;
    colors_ = colors;
    FullRepaint();
}

BgrColor TMyButton::Color() const
{
    if (color_)
        return *color_;
    const QWidget* p = parentWidget();
    return ToBgr((p ? p->palette() : palette()).color(QPalette::Window));
}

void TMyButton::SetColor(BgrColor color)
{
    if (color_ && *color_ == color)
        return;
    color_ = color;
    FullRepaint();
}

TButtonLook TMyButton::Look() const
{
    TButtonRenderState s;
    s.Enabled = isEnabled();
    s.Hover = hover_;
    s.Pressed = pressed_;
    s.State = state_;
    return ChooseButtonLook(s);
}

void TMyButton::RenderBuffer()
{
    TButtonRenderState s;
    s.Width = width();
    s.Height = height();
    s.Enabled = isEnabled();
    s.Hover = hover_;
    s.Pressed = pressed_;
    s.State = state_;
    s.Alignment = alignment_;
    s.IconOffset = iconOffset_;
    s.HorzOffset = horzOffset_;
    s.CaptionWidth = caption_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption_);
    s.BackColor = Color();
    s.Colors = colors_;
    if (const std::optional<int> left = huebench::RenderButton(buffer_, s, &icon_))
        textLeft_ = *left;
}

void TMyButton::paintEvent(QPaintEvent*)
{
    RenderBuffer();
    if (buffer_.Empty())
        return;
    QPainter painter(this);
    DrawBuffer(painter, buffer_);
    if (caption_.isEmpty())
        return;
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height(), w = fm.horizontalAdvance(caption_) + 1;
    const int y = (height() - h) / 2;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setPen(ToQColor(colors_.TextShadowColor));
    painter.drawText(QRect(textLeft_, y + 1, w, h), flags, caption_);
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));  // the font colour, also when disabled
    painter.drawText(QRect(textLeft_, y, w, h), flags, caption_);
}

void TMyButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        FullRepaint();
    }
    event->accept();
}

void TMyButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No double clicks: the second press of a quick pair is an ordinary press.
    mousePressEvent(event);
}

void TMyButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && pressed_ && rect().contains(p);
    if (left) {
        pressed_ = false;
        FullRepaint();
    }
    if (click && OnClick)
        OnClick(this);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
    event->accept();
}

void TMyButton::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != hover_) {
        hover_ = inside;
        FullRepaint();
    }
}

void TMyButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (hover_ && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        hover_ = false;
        FullRepaint();
    }
}

void TMyButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            pressed_ = false;  // a disabled button gets no release
        FullRepaint();
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        FullRepaint();
    }
}

}  // namespace huebench
