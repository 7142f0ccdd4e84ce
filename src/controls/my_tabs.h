#pragma once
// The painted tab strip across the top of the main window.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "controls/paint_render.h"

namespace huebench {

using TNotifyEvent = std::function<void(QObject* Sender)>;

struct TMyTabItem {
    QString Caption;
    QPointer<QObject> Object;  // the page the tab stands for
};

class TMyTabs : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ActiveTabIndex READ ActiveTabIndex WRITE SetActiveTabIndex)
    Q_PROPERTY(int TextIndent READ TextIndent WRITE SetTextIndent)

public:
    // Meant for the top of a window; fixed height 28 (change it with setFixedHeight).
    explicit TMyTabs(QWidget* parent = nullptr);

    // Tabs: every change repaints.
    const std::vector<TMyTabItem>& Tabs() const { return tabs_; }
    void SetTabs(const std::vector<TMyTabItem>& tabs);
    void AddTab(const QString& caption, QObject* object = nullptr);
    void SetTabCaption(int index, const QString& caption);
    void ClearTabs();
    int TabCount() const { return int(tabs_.size()); }

    int ActiveTabIndex() const { return activeTabIndex_; }
    // Not range-checked; fires OnTabChange after a real change.
    void SetActiveTabIndex(int index);
    int TextIndent() const { return textIndent_; }
    void SetTextIndent(int value);
    const TMyTabsColors& Colors() const { return colors_; }
    void SetColors(const TMyTabsColors& colors);

    // The tab under the real pointer position (rectangles of the last rendering); -1 for none.
    int TabAtCursor() const;
    void SelectNextTab();
    void SelectPreviousTab();

    TNotifyEvent OnTabChange;

    // The back buffer and rectangles of the last rendering (for tests and hit testing).
    const TBitmap32& Buffer() const { return buffer_; }
    const std::vector<TRect>& TabRects() const { return tabRects_; }
    int HoverTabIndex() const { return hoverTabIndex_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RenderBuffer();
    void FullRepaint() { update(); }

    std::vector<TMyTabItem> tabs_;
    int activeTabIndex_ = 0;
    int textIndent_ = 32;
    TMyTabsColors colors_;
    int hoverTabIndex_ = -1;
    std::vector<TRect> tabRects_;
    TBitmap32 buffer_;
};

}  // namespace huebench
