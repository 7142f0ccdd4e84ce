#pragma once
// Every key of the desktop through a low-level keyboard hook (WH_KEYBOARD_LL), which, unlike X11,
// can also keep a key from the focused program: a key-down the handler asks to keep is swallowed.
// The system calls the hook on the thread that installed it, while that thread processes messages.
#include "platform/key_source.h"

#include <windows.h>

namespace huebench {

class TWin32KeySource : public TKeySource {
public:
    ~TWin32KeySource() override;
    // Installs the hook; false when the system refused it. One source reports at a time: starting
    // a second one takes the hook over from the first.
    bool Start(TKeyHandler handler) override;
    void Stop() override;
    // The hook itself keeps PrintScreen away when the handler asks, so there is nothing to grab.
    bool SetTakeOverPrint(bool) override { return true; }

    bool Running() const { return Hook != nullptr; }

private:
    static LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);

    HHOOK Hook = nullptr;
    TKeyHandler Handler;
};

}  // namespace huebench
