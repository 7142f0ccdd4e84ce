#pragma once
// Screenshots from the desktop, one backend each behind one interface: a request starts with Grab
// (for the editor) or GrabForPick (a still picture of the screen to pick a color over), and its
// outcome comes later as a signal, once. The X11 backend copies the screen itself; the portal
// backend asks the desktop portal; the null backend has nothing to offer. Whoever asks never needs
// to know which backend answers.
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace huebench {

class TPlatform;
class TScreenSource;
class TScreenshotPortal;

enum class TGrabTarget {
    Screen,        // every monitor
    ActiveWindow,  // the focused window as the screen shows it
    Area,          // what the user chooses (on the frozen screen, or where the desktop asks)
};

class TScreenGrabber : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a screenshot for the editor; withAlpha asks for a window's real transparency where the
    // backend can measure it. False when a request is still on its way (nothing follows then).
    virtual bool Grab(TGrabTarget target, bool withAlpha) = 0;
    // Whether a pick runs over a still picture of the screen (the live screen cannot be read).
    virtual bool PicksOverStillScreen() const { return false; }
    // Asks for that picture; false when none can be asked for now.
    virtual bool GrabForPick() { return false; }
    // The desktop's own color picker, where there is one; false otherwise.
    virtual bool PickColor() { return false; }

signals:
    void Taken(huebench::TBitmap32 image, bool withAlpha);
    // quiet: the user (or the desktop on the user's behalf) said no: worth a line, not a message box.
    void Failed(const QString& message, bool quiet);
    void PickScreenTaken(huebench::TBitmap32 image);
    void PickScreenFailed(const QString& message);
    void ColorPicked(huebench::BgrColor color);
    void PickFailed(const QString& message, bool quiet);
};

// Copies the screen itself (X11, and the fakes of the tests).
class TDirectGrabber : public TScreenGrabber {
    Q_OBJECT
public:
    explicit TDirectGrabber(TScreenSource& screen, QObject* parent = nullptr);
    bool Grab(TGrabTarget target, bool withAlpha) override;
    // The pause that lets the screen repaint between placing the backdrop and copying (just over
    // 50 ms of event processing); tests replace it.
    std::function<void()> WaitWithMessages;
    // Lets the user choose an area of the frozen screen: starts the choice and later calls done
    // once, with the area's pixels or with nothing when the user gave up. False, with error set,
    // when no choice can start. Unset, an area capture takes the focused window.
    using TAreaDone = std::function<void(std::optional<TBitmap32> area)>;
    std::function<bool(TAreaDone done, QString& error)> ChooseArea;

private:
    TScreenSource& screen_;
    bool busy_ = false;
};

// Asks the desktop portal; its answer is a file, read here.
class TPortalGrabber : public TScreenGrabber {
    Q_OBJECT
public:
    explicit TPortalGrabber(TScreenshotPortal& portal, QObject* parent = nullptr);
    bool Grab(TGrabTarget target, bool withAlpha) override;
    bool PicksOverStillScreen() const override { return true; }
    bool GrabForPick() override;
    bool PickColor() override;

private:
    enum class TRequest { None, Editor, PickScreen, Pick };
    TScreenshotPortal& portal_;
    TRequest request_ = TRequest::None;
};

// The backend for the desktop at hand: the portal where screenshots go through it, the screen
// itself otherwise (the null platform's screen refuses every copy with its own message).
std::unique_ptr<TScreenGrabber> MakeScreenGrabber(TPlatform& platform, QObject* parent = nullptr);

}  // namespace huebench
