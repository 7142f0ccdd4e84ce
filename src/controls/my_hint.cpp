/*
 * Shows widgets' tool tips in one shared hint window in place of the platform's own. The filter
 * sits on the application, takes the text from a ToolTip event, positions the window and starts a
 * timer; leaving the widget, a click, a key, the wheel or the timer hides it again. owner_ is the
 * widget whose hint is up and is null when none is. Font, layout direction and caption must be set
 * before ActivateHint, which measures the text with them.
 */
#include "controls/my_hint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include "controls/my_button.h"
#include "controls/paint_widget.h"

namespace huebench {

TMyHintWindow::TMyHintWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pointer stays with the widget below, so a hint under the cursor does not make its owner
    // get a Leave and hide it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMyHintWindow::SetCaption(const QString& text)
{
    if (text == caption_)
        return;
    caption_ = text;
    update();
}

void TMyHintWindow::SetAlignment(Qt::Alignment horizontal)
{
    // Vertical bits are dropped because TextFlags adds its own vertical centring.
    horizontal &= Qt::AlignHorizontal_Mask;
    if (horizontal == alignment_)
        return;
    alignment_ = horizontal;
    update();
}

int TMyHintWindow::TextFlags() const
{
    // Qt mirrors left and right by itself in a right-to-left layout, as the hint should.
    return int(alignment_) | Qt::AlignVCenter | Qt::TextWordWrap;
}

QRect TMyHintWindow::TextRect() const { return rect().adjusted(HintMargin, HintMargin, -HintMargin, -HintMargin); }

QSize TMyHintWindow::CalcHintRect(int maxWidth) const
{
    const QFontMetrics fm = fontMetrics();
    // Zero or less means no width limit: 1 << 20 pixels is wide enough that in practice only line
    // breaks in the text start new lines.
    const int limit = maxWidth > 0 ? maxWidth - 2 * HintMargin : 1 << 20;
    const QRect text = fm.boundingRect(QRect(0, 0, limit, 1 << 20), TextFlags() & ~Qt::AlignVCenter, caption_);
    // TextRect removes just the margins, so the 2 extra pixels remain as slack that keeps word
    // wrap from breaking a line that was measured as fitting.
    return {text.width() + 2 * HintMargin + 2, text.height() + 2 * HintMargin};
}

void TMyHintWindow::ActivateHint(const QPoint& globalPos)
{
    QRect r(globalPos, CalcHintRect());
    // Keep the hint on the screen it appears on.
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        // Right and bottom come first so that left and top win when the hint is larger than the
        // screen. With an area from 0 to 799 and a hint 900 wide, the left edge goes to -100 and
        // then back to 0, keeping the start of the text visible.
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        r.moveLeft(std::max(r.left(), area.left()));
        r.moveTop(std::max(r.top(), area.top()));
    }
    setGeometry(r);
    show();
    raise();
    // SetCaption skips the repaint for an unchanged text, but the font or direction may differ.
    update();
}

void TMyHintWindow::paintEvent(QPaintEvent*)
{
    RenderHintBackground(buffer_, width(), height());
    if (buffer_.Empty())
        return;
    QPainter painter(this);
    DrawBuffer(painter, buffer_);
    if (caption_.isEmpty())
        return;
    painter.setPen(Qt::black);
    painter.drawText(TextRect(), TextFlags(), caption_);
}

// ---- application-wide hints ----

namespace {
constexpr int HintHidePause = 10000;  // ms a hint stays without other activity
#ifdef Q_OS_WIN
const QPoint TipOffset(2, 21);
#else
const QPoint TipOffset(2, 16);
#endif
}  // namespace

TMyHintFilter::TMyHintFilter(QObject* parent) : QObject(parent) {}

TMyHintFilter::~TMyHintFilter()
{
    // While the application object is being torn down a widget can no longer be destroyed safely;
    // the process is ending then anyway.
    if (!QCoreApplication::closingDown())
        delete window_;
}

void TMyHintFilter::HideHint()
{
    // The window is only hidden and is used again for the next hint.
    if (window_)
        window_->hide();
    owner_ = nullptr;
}

bool TMyHintFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            break;
        const QString text = widget->toolTip();
        if (text.isEmpty())
            break;  // goes on to the parent, which may have a hint; views show their items' own
        auto* help = static_cast<QHelpEvent*>(event);
        QPoint pos;
        // A button's hint hangs 6 pixels below its lower left corner wherever the pointer is: 32
        // pixels below the top of a 26 pixel high button.
        if (qobject_cast<TMyButton*>(widget))
            pos = widget->mapToGlobal(QPoint(0, widget->height())) + QPoint(0, 6);
        else
            pos = help->globalPos() + TipOffset;  // where the platform puts its own tool tips
        if (!window_) {
            window_ = new TMyHintWindow;
            auto* timer = new QTimer(window_);
            // The timer is a child of the window and is looked up by this name below, so both
            // strings must match.
            timer->setObjectName("HideTimer");
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, &TMyHintFilter::HideHint);
        }
        window_->setFont(QToolTip::font());
        window_->setLayoutDirection(widget->layoutDirection());
        window_->SetCaption(text);
        owner_ = widget;
        window_->ActivateHint(pos);
        // Starting a running timer begins its count again, so each hint gets the full time.
        window_->findChild<QTimer*>("HideTimer")->start(HintHidePause);
        return true;  // the platform's own tool tip stays away
    }
    case QEvent::Leave:
    case QEvent::Hide:
        // Other widgets' Leave and Hide events, the hint window's own included, do not count.
        if (watched == owner_)
            HideHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        if (owner_)
            HideHint();
        break;
    default:
        break;
    }
    // Events that hide the hint still go on to their target, so the click or key is not lost.
    return false;
}

TMyHintFilter* InstallMyHints(QApplication& app)
{
    auto* filter = new TMyHintFilter(&app);
    app.installEventFilter(filter);
    // The filter, a child of the application, is destroyed too late to delete a widget, so the
    // window goes while the application is still whole.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, filter, [filter] { delete filter->Window(); });
    return filter;
}

}  // namespace huebench
