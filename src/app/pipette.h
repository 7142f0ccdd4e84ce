#pragma once
// The pipette: press on "PICK COLOR", drag anywhere on the screen, release. The screen pixel under
// the pointer is reported live (and shown in the toolbar preview while over the image view);
// resting on the first two tabs switches to that page after 100 ms; Escape cancels. The page that
// owns the pipette shows the colors and takes the result.
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <optional>

class QTimer;

namespace huebench {

class TFrozenScreen;
class TMagnifier;
class TMyButton;
class TMyTabs;
class TPickPreview;
class TScreenCursors;
class TScreenPixels;

// What a pick reads from the page that owns the pipette.
class TPipetteHost {
public:
    virtual ~TPipetteHost() = default;
    // The picked color's text in the page's notation, shown under the magnifier.
    virtual QString PickedColorText() const = 0;
    // What the page shows, for the trace line of a pick (HUEBENCH_TRACE_PICK).
    virtual QString DescribePage() const = 0;
};

class TPipette : public QObject {
    Q_OBJECT
public:
    // button: the pressed button that carries the pick (it gets the mouse while the pick lasts).
    TPipette(TMyButton* button, const TScreenCursors& cursors, TPipetteHost& host, QObject* parent = nullptr);
    ~TPipette() override;

    // The parts of the window a pick works with; the window sets them once they exist.
    void SetScreenPixels(TScreenPixels* screen) { screen_ = screen; }
    void SetTabStrip(TMyTabs* tabs) { tabStrip_ = tabs; }
    void SetPreview(TPickPreview* preview) { preview_ = preview; }
    // The image view: while it is shown, the screen is read over it; elsewhere over the window the
    // page shows its own color again.
    void SetImageView(QWidget* view) { imageView_ = view; }

    // Where the live screen cannot be read (Wayland): a pick first asks for a frozen copy of the
    // screen (FrozenScreenWanted; the listener cancels the pick when none can be asked for now)
    // and runs over it once it has come (BeginFrozenPick). The pick then ends with a release over
    // the frozen screen (or Escape); the button's own release does not end it, since the frozen
    // screen may not even be up yet.
    void SetPickOverFrozenScreen(bool on) { overFrozenScreen_ = on; }
    // Runs the pick on over the frozen screen (shown here); false when no pick waits for it.
    bool BeginFrozenPick(TFrozenScreen* frozen);
    bool WaitingForFrozenScreen() const { return waitingForFrozen_; }
    TFrozenScreen* FrozenScreen() const { return frozen_; }
    // The pointer over the frozen screen, in global coordinates.
    void FrozenMouseMove(const QPointF& globalPos);
    void FrozenMouseUp(const QPointF& globalPos, Qt::MouseButton button);

    // The magnifier beside the pointer while a screen color is shown (on by default).
    void SetShowMagnifier(bool on);
    bool ShowMagnifier() const { return showMagnifier_; }
    int MagnifierZoom() const { return zoom_; }
    // The magnifier's window, once a pick has shown it; null before.
    TMagnifier* Magnifier() const;
    // The device pixel the last screen color came from.
    std::optional<QPoint> PickedDevicePixel() const { return device_; }

    bool IsPicking() const;
    bool PickCancelled() const { return pickCancelled_; }
    // Escape during a pick: cancels it as a release would end it.
    void CancelPick();
    QTimer* Timer_SwitchTab() const { return timer_SwitchTab_; }

    // ---- handlers ----
    void Button_DragMouseDown(Qt::MouseButton Button);
    void Button_DragMouseMove(const QPointF& GlobalPos);
    void Button_DragMouseUp(Qt::MouseButton Button);
    // A drag over the window: switches to the tab under the pointer after a rest.
    void PickDragMove(const QPoint& globalPos);
    void PickDragEnd();
    void Timer_SwitchTabTimer();
    // The arrow keys during a pick: the pick point moves by one device pixel (ten with Shift), and
    // the pointer with it where the desktop allows.
    void NudgePick(int dx, int dy, bool tenPixels);
    // The wheel during a pick: steps > 0 magnify more.
    void ZoomMagnifier(int steps);

signals:
    void PickStarted();
    // A screen color under the pointer.
    void PickColor(huebench::BgrColor color);
    // Over the window, not over the image.
    void PickOverWindow();
    // moved: something was shown during the pick (it read the screen at least once).
    void PickEnded(bool moved, bool cancelled);
    void FrozenScreenWanted();
    // The frozen screen is no longer needed: the pick over it has ended (or ended before it came).
    void FrozenPickEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndPick();
    // The pixels read: the frozen screen's during a pick over it, the live screen's otherwise.
    TScreenPixels* Source() const;
    void ShowScreenColor(const QPointF& globalPos);
    void ShowScreenColorAt(const QPoint& device, const QPointF& globalPos);
    void HideMagnifier();

    TMyButton* button_;
    const TScreenCursors& cursors_;
    TPipetteHost& host_;
    QPointer<QWidget> imageView_;
    bool overFrozenScreen_ = false;
    TScreenPixels* screen_ = nullptr;
    TMyTabs* tabStrip_ = nullptr;
    TPickPreview* preview_ = nullptr;
    QTimer* timer_SwitchTab_ = nullptr;
    TBitmap32 pipetteIcon_;
    bool pickCancelled_ = false;
    bool screenOpen_ = false;  // the screen reader is open for this pick
    QObject* keyFilter_ = nullptr;
    QPointer<TMagnifier> magnifier_;
    bool showMagnifier_ = true;
    int zoom_;
    std::optional<QPoint> device_;  // the pixel of the last screen color of this pick
    QPointF lastGlobal_;            // where that color was shown
    bool waitingForFrozen_ = false;
    TFrozenScreen* frozen_ = nullptr;
    std::optional<QPointF> frozenPointer_;  // the last pointer position over the frozen screen
};

}  // namespace huebench
