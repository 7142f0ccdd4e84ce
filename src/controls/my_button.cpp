/*
 * Paints a push button through a back buffer and turns mouse, keyboard and screen reader input
 * into the OnMouseDown, OnClick and OnMouseUp callbacks. Event handlers change the state fields
 * and call FullRepaint, which only schedules a paint. paintEvent then has RenderBuffer draw the
 * face and icon and work out textLeft_, and it draws focus mark and caption on top. Key presses
 * and screen reader actions both go through PressByKey, so a handler need not know where a press
 * came from.
 */
#include "controls/my_button.h"

#include "controls/paint_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace huebench {

namespace {

// A screen reader sees a push button named by its caption or hint, which it can press.
class TMyButtonAccessible : public QAccessibleWidget {
public:
    explicit TMyButtonAccessible(TMyButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    TMyButton* Button() const { return static_cast<TMyButton*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Button()->AccessibleName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return Button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            Button()->PressByKey();
    }
};

QAccessibleInterface* MyButtonAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks with the class names of an object's inheritance chain, namespace included. Returning
    // null for other names leaves them to other factories.
    if (className == QLatin1String("huebench::TMyButton") && object && object->isWidgetType())
        return new TMyButtonAccessible(static_cast<TMyButton*>(object));
    return nullptr;
}

bool IsPressKey(const QKeyEvent* event)
{
    const int k = event->key();
    // Shift is let through, and so is the keypad modifier that Key_Enter normally carries; Ctrl,
    // Alt and Meta combinations stay free for shortcuts.
    return (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TMyButton::TMyButton(QWidget* parent) : QWidget(parent)
{
    // The static makes the first button install the factory once for the whole process.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MyButtonAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Tab reaches the button; a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, move events come only while a mouse button is held, and hover_ would not
    // follow a free pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    icon_.Icon.DrawMode = TDrawMode::dmBlend;
    resize(90, 26);
}

// The hint follows the current size, so a layout starts from whatever resize() last set, 90 x 26
// at first.
QSize TMyButton::sizeHint() const { return size(); }

void TMyButton::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    FullRepaint();
}

void TMyButton::SetHint(const QString& hint)
{
    setToolTip(hint);
}

QString TMyButton::AccessibleName() const
{
    // A name set explicitly on the widget wins over the caption, and the tool tip serves buttons
    // that show only an icon.
    if (!accessibleName().isEmpty())
        return accessibleName();
    return caption_.isEmpty() ? toolTip() : caption_;
}

void TMyButton::PressByKey()
{
    if (!isEnabled())
        return;
    // A key has no position, so handlers get the button's centre, (45, 13) at the default size.
    const QPoint c(width() / 2, height() / 2);
    if (OnMouseDown)
        OnMouseDown(this, Qt::LeftButton, Qt::NoModifier, c.x(), c.y());
    // Checked again because the OnMouseDown handler may have disabled the button. OnMouseUp is
    // left to keyReleaseEvent.
    if (OnClick && isEnabled())
        OnClick(this);
}

void TMyButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsPressKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key counts as one press: its repeats are accepted but start nothing.
    if (event->isAutoRepeat())
        return;
    keyDown_ = true;
    // Set before PressByKey, so handlers already see IsPressed() as true.
    pressed_ = true;
    FullRepaint();
    PressByKey();
}

void TMyButton::keyReleaseEvent(QKeyEvent* event)
{
    // Without keyDown_ the press went to another widget or the focus has since been lost, so this
    // release is not the button's own.
    if (!IsPressKey(event) || event->isAutoRepeat() || !keyDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    keyDown_ = false;
    pressed_ = false;
    FullRepaint();
    // The release ends a held action (a zoom button's repeats); an action that runs on by itself
    // (the pipette) ignores a release it did not see a mouse press for.
    if (OnMouseUp && !HasState(state_, TMyButtonState::bsDown)) {
        const QPoint c(width() / 2, height() / 2);
        OnMouseUp(this, Qt::LeftButton, Qt::NoModifier, c.x(), c.y());
    }
}

void TMyButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The key's release will go to the widget that has the focus next, so the pressed look must
    // end here.
    if (keyDown_) {
        keyDown_ = false;
        pressed_ = false;
    }
    FullRepaint();
}

void TMyButton::SetIcon(const TBitmap32& icon)
{
    // The draw mode and master alpha belong to the button, not to the picture, and must survive
    // the assignment below.
    const TDrawMode mode = icon_.Icon.DrawMode;
    const std::uint8_t master = icon_.Icon.MasterAlpha;
    icon_.Icon = icon;  // a copy: the caller keeps its bitmap
    icon_.Icon.DrawMode = mode;
    icon_.Icon.MasterAlpha = master;
    // This copy was made from the previous icon and would show the wrong picture on a disabled
    // button.
    icon_.DisabledIcon.reset();
    FullRepaint();
}

// Generates setters that skip the repaint when the value is unchanged; decltype keeps each
// parameter the same type as its field.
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
    // Without a color of its own the button reads the parent's palette on each call, so a theme
    // change shows at the next render. A button without a parent uses its own palette.
    if (color_)
        return *color_;
    const QWidget* p = parentWidget();
    return ToBgr((p ? p->palette() : palette()).color(QPalette::Window));
}

void TMyButton::SetColor(BgrColor color)
{
    // A first call is stored even if it equals the inherited color, because from then on the
    // button no longer follows the parent.
    if (color_ && *color_ == color)
        return;
    color_ = color;
    FullRepaint();
}

TButtonLook TMyButton::Look() const
{
    // Only the state fields are filled, without size or colors. A new field that affects the look
    // must be set here and in RenderBuffer, or Look() and the painted face disagree.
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
    // When no position comes back, textLeft_ keeps its last value.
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
    if (hasFocus())
        DrawFocusMark(painter);
    if (caption_.isEmpty())
        return;
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height(), w = fm.horizontalAdvance(caption_) + 1;
    // A 16 pixel high font on a 26 pixel high button gives y = 5. The shadow goes first, at 6, so
    // that the caption lies over it.
    const int y = (height() - h) / 2;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setPen(ToQColor(colors_.TextShadowColor));
    painter.drawText(QRect(textLeft_, y + 1, w, h), flags, caption_);
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));  // the font colour, also when disabled
    painter.drawText(QRect(textLeft_, y, w, h), flags, caption_);
}

// The keyboard focus: a dotted frame inside the face, over caption and icon alike.
void TMyButton::DrawFocusMark(QPainter& painter) const
{
    QPen pen(palette().color(QPalette::Active, QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // On a 90 x 26 button this is 82 x 18, from 3.5 to 85.5 across and 3.5 to 21.5 down.
    painter.drawRect(QRectF(3.5, 3.5, width() - 8, height() - 8));
}

void TMyButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Called for every mouse button and before pressed_ is set, unlike a key press, where pressed_
    // comes first.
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
    // Worked out before pressed_ is cleared below. Qt sends the release here even when the pointer
    // was dragged off, and then OnMouseUp runs but OnClick does not.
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
    // While a button is held, moves keep coming from outside the widget, so the position decides
    // about hover, not the event's arrival.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != hover_) {
        hover_ = inside;
        FullRepaint();
    }
}

void TMyButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A Leave can arrive with the cursor still over the button, for instance when a window opens
    // above it, so the real position is checked.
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
        // The font changes the caption's width and so its place; the palette changes the text
        // color.
        FullRepaint();
    }
}

}  // namespace huebench
