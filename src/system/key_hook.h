#pragma once
// What the global keyboard hook decides for every key event it sees, whatever program has the
// focus: PrintScreen, Alt+PrintScreen and Shift+PrintScreen start a capture (screen, window, area),
// and Ctrl+C (or Ctrl+Insert) pressed
// twice with Ctrl held takes the clipboard text as a color. Pure logic; the hook object feeds it
// and carries out the actions.
#include "platform/virtual_keys.h"

#include <vector>

namespace huebench {

enum class TKeyMessage {
    KeyDown,  // a key went down, or auto-repeats while held
    KeyUp,
    Other,
};

// What the decisions need from the program and what they ask it to do.
class TKeyHookActions {
public:
    virtual ~TKeyHookActions() = default;
    virtual bool IsCaptureBusy() const = 0;
    virtual bool IsMainWindowActive() const = 0;
    virtual void CaptureScreen(bool FullScreen) = 0;
    // Shift+PrintScreen: the user chooses an area of the frozen screen.
    virtual void CaptureArea() = 0;
    // Reads the clipboard text and hands it to the color parser; true when it was a color, which
    // the program has then taken and shown.
    virtual bool TakeClipboardColor() = 0;
};

struct TKeyHookOptions {
    bool HandlePrintScreen = false;
    bool HandleCopyColor = false;
};

class TKeyHookState {
public:
    // Keys seen going down and not yet up, in the order they went down.
    std::vector<TVirtualKey> PressedKeys;
    // Fresh presses of C or Insert while Ctrl is held; a Ctrl release starts it again.
    int CopyPressCount = 0;

    // One key event; true when the event is to be swallowed (kept from the focused program).
    bool KeyEvent(TKeyMessage message, TVirtualKey vk, const TKeyHookOptions& options,
                  TKeyHookActions& actions);

    bool IsCtrlDown() const;
    bool IsAltDown() const;
    bool IsShiftDown() const;
    // A newly installed hook knows nothing of keys already down.
    void Reset();

private:
    bool IsDown(TVirtualKey vk) const;
};

}  // namespace huebench
