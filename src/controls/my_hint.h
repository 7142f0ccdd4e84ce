#pragma once
// The program's hint window: white-to-lavender gradient, dark frame, text inside a 4-pixel margin.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "controls/paint_render.h"

class QApplication;

namespace huebench {

class TMyHintWindow : public QWidget {
    Q_OBJECT

public:
    explicit TMyHintWindow(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    Qt::Alignment Alignment() const { return alignment_; }  // Qt::AlignLeft by default
    void SetAlignment(Qt::Alignment horizontal);

    // The size the hint needs for its text (wrapped at maxWidth), margins and frame included.
    QSize CalcHintRect(int maxWidth = 300) const;
    // Sizes the window for its text and shows it with its top-left corner at globalPos.
    void ActivateHint(const QPoint& globalPos);

    const TBitmap32& Buffer() const { return buffer_; }
    // The text rectangle (client rect shrunk by the margin) and the flags the text is drawn with.
    QRect TextRect() const;
    int TextFlags() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TBitmap32 buffer_;
};

// Routes every tool tip of the application into one TMyHintWindow. Hints of a TMyButton appear
// with their top-left corner 6 pixels below the button's bottom-left corner; the others at the
// usual place under the pointer. Owned by the application; returns the installed filter.
class TMyHintFilter : public QObject {
    Q_OBJECT
public:
    explicit TMyHintFilter(QObject* parent = nullptr);
    ~TMyHintFilter() override;
    TMyHintWindow* Window() const { return window_; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HideHint();

private:
    QPointer<TMyHintWindow> window_;
    QPointer<QWidget> owner_;
};

TMyHintFilter* InstallMyHints(QApplication& app);

}  // namespace huebench
