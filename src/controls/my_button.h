#pragma once
// The program's painted push button: gradient face, shadow band, softened corners, optional icon
// and caption, segmented groups and a latched pressed look.
#include <QString>
#include <QWidget>

class QPainter;
#include <functional>

#include "controls/paint_render.h"

namespace huebench {

using TButtonNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

class TMyButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TMyButton(QWidget* parent = nullptr);  // 90 x 26

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The hint is the widget's tool tip; the program's hint window shows it below the button.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);
    // What screen readers call the button: its caption, else its hint.
    QString AccessibleName() const;
    // Space or Enter on the focused button (Tab reaches it): what a left press does, and a click.
    // A press that starts something running (the pipette) keeps it running after the key is up.
    void PressByKey();

    // Icon: owned copy; assigning drops the grey copy and repaints. Load it with LoadResourcePng.
    const TBitmap32& Icon() const { return icon_.Icon; }
    void SetIcon(const TBitmap32& icon);
    int IconOffset() const { return iconOffset_; }
    void SetIconOffset(int value);
    int HorzOffset() const { return horzOffset_; }
    void SetHorzOffset(int value);
    TMyAlignment Alignment() const { return alignment_; }
    void SetAlignment(TMyAlignment value);
    TMyButtonStates State() const { return state_; }
    void SetState(TMyButtonStates value);
    const TMyButtonColors& Colors() const { return colors_; }
    void SetColors(const TMyButtonColors& colors);
    // The colour the open corners show; by default the parent's background.
    BgrColor Color() const;
    void SetColor(BgrColor color);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TButtonNotifyEvent OnClick;  // left press and release on the button; a double click is two clicks

    bool IsHover() const { return hover_; }
    bool IsPressed() const { return pressed_; }
    TButtonLook Look() const;
    const TBitmap32& Buffer() const { return buffer_; }
    int TextLeft() const { return textLeft_; }
    bool HasDisabledIcon() const { return icon_.DisabledIcon.has_value(); }

    // Renders the back buffer now (painting does this too); for tests and the pixel checks.
    void RenderBuffer();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FullRepaint() { update(); }
    void DrawFocusMark(QPainter& painter) const;

    QString caption_;
    TButtonIcon icon_;
    int iconOffset_ = 6;
    int horzOffset_ = 6;
    TMyAlignment alignment_ = TMyAlignment::taCenter;
    TMyButtonStates state_ = 0;
    TMyButtonColors colors_;
    std::optional<BgrColor> color_;
    bool hover_ = false;
    bool pressed_ = false;
    // The key that pressed the button is still down.
    bool keyDown_ = false;
    int textLeft_ = 0;
    TBitmap32 buffer_;
};

}  // namespace huebench
