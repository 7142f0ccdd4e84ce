/*
 * Runs a clickable row of captioned tabs on top of the pure strip renderer. Setters store a value
 * and ask for a repaint; the paint hands the state to RenderTabStrip, keeps the rectangles it
 * returns and draws the captions into them. Mouse presses and moves are tested against those same
 * rectangles, so a hit refers to the strip as last rendered, not to tabs changed since.
 */
#include "controls/my_tabs.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "controls/paint_widget.h"

namespace huebench {

TMyTabs::TMyTabs(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);  // hover follows the pointer without a button held
    // Qt then skips clearing the background, which works because the buffer is rendered at the
    // widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(28);
}

QSize TMyTabs::sizeHint() const { return {200, height()}; }

void TMyTabs::SetTabs(const std::vector<TMyTabItem>& tabs)
{
    tabs_ = tabs;
    FullRepaint();
}

void TMyTabs::AddTab(const QString& caption, QObject* object)
{
    tabs_.push_back({caption, object});
    FullRepaint();
}

void TMyTabs::SetTabCaption(int index, const QString& caption)
{
    if (index < 0 || index >= TabCount() || tabs_[std::size_t(index)].Caption == caption)
        return;
    tabs_[std::size_t(index)].Caption = caption;
    FullRepaint();
}

void TMyTabs::ClearTabs()
{
    tabs_.clear();
    FullRepaint();
}

void TMyTabs::SetActiveTabIndex(int index)
{
    if (index == activeTabIndex_)
        return;
    // Stored before the callback, so a handler reads the new index, and one that sets the same
    // index again stops at the check above.
    activeTabIndex_ = index;
    FullRepaint();
    if (OnTabChange)
        OnTabChange(this);
}

void TMyTabs::SetTextIndent(int value)
{
    if (value == textIndent_)
        return;
    textIndent_ = value;
    FullRepaint();
}

void TMyTabs::SetColors(const TMyTabsColors& colors)
{
    if (colors == colors_)
        return;
    colors_ = colors;
    FullRepaint();
}

int TMyTabs::TabAtCursor() const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    return TabIndexAt(tabRects_, p.x(), p.y());
}

void TMyTabs::SelectNextTab()
{
    if (tabs_.empty())
        return;
    // Wraps at the end: with 3 tabs and index 2, 3 >= 3 gives 0.
    SetActiveTabIndex(activeTabIndex_ + 1 >= TabCount() ? 0 : activeTabIndex_ + 1);
}

void TMyTabs::SelectPreviousTab()
{
    if (tabs_.empty())
        return;
    SetActiveTabIndex(activeTabIndex_ - 1 < 0 ? TabCount() - 1 : activeTabIndex_ - 1);
}

void TMyTabs::RenderBuffer()
{
    TTabStripState s;
    s.Width = width();
    s.Height = height();
    const QFontMetrics fm = fontMetrics();
    for (const TMyTabItem& t : tabs_)
        s.CaptionWidths.push_back(fm.horizontalAdvance(t.Caption));
    s.ActiveTabIndex = activeTabIndex_;
    s.TextIndent = textIndent_;
    s.Colors = colors_;
    const QPoint p = mapFromGlobal(QCursor::pos());
    s.Pointer = std::make_pair(p.x(), p.y());
    tabRects_ = RenderTabStrip(buffer_, s);
}

void TMyTabs::paintEvent(QPaintEvent*)
{
    RenderBuffer();  // afresh at every paint, so the hover look follows the pointer
    if (buffer_.Empty())
        return;
    QPainter painter(this);
    DrawBuffer(painter, buffer_);
    const QFontMetrics fm = fontMetrics();
    // Indexing tabs_ by rectangle holds because RenderBuffer has just rebuilt tabRects_ with one
    // entry per tab.
    for (std::size_t i = 0; i < tabRects_.size(); ++i) {
        const QString& caption = tabs_[i].Caption;
        const int w = fm.horizontalAdvance(caption), h = fm.height();
        const auto [x, y] = TabCaptionOrigin(tabRects_[i], w, h);
        const bool active = int(i) == activeTabIndex_;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter.setPen(ToQColor(active ? colors_.ActiveTabTextShadowColor : colors_.TabTextShadowColor));
        painter.drawText(QRect(x, y + 1, w + 1, h), flags, caption);
        painter.setPen(ToQColor(active ? colors_.ActiveTabTextColor : colors_.TabTextColor));
        painter.drawText(QRect(x, y, w + 1, h), flags, caption);
    }
}

void TMyTabs::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int i = TabAtCursor();
    // A press beyond the last tab gives -1, which SetActiveTabIndex would accept unchecked.
    if (i != -1)
        SetActiveTabIndex(i);
}

void TMyTabs::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const int i = TabAtCursor();
    // The index only decides when to repaint; the hover look itself comes from the pointer
    // position that RenderBuffer reads.
    if (i != hoverTabIndex_) {
        hoverTabIndex_ = i;
        FullRepaint();
    }
}

void TMyTabs::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A leave event that arrives while the pointer is still inside the widget keeps the hover.
    if (!rect().contains(mapFromGlobal(QCursor::pos())) && hoverTabIndex_ != -1) {
        hoverTabIndex_ = -1;
        FullRepaint();
    }
}

}  // namespace huebench
