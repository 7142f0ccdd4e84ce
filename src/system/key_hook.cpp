#include "system/key_hook.h"

#include <algorithm>

namespace huebench {

bool TKeyHookState::IsDown(TVirtualKey vk) const
{
    return std::find(PressedKeys.begin(), PressedKeys.end(), vk) != PressedKeys.end();
}

bool TKeyHookState::IsCtrlDown() const
{
    return IsDown(VK_LCONTROL) || IsDown(VK_RCONTROL) || IsDown(VK_CONTROL);
}

bool TKeyHookState::IsAltDown() const
{
    return IsDown(VK_LMENU) || IsDown(VK_RMENU) || IsDown(VK_MENU);
}

bool TKeyHookState::IsShiftDown() const
{
    return IsDown(VK_LSHIFT) || IsDown(VK_RSHIFT) || IsDown(VK_SHIFT);
}

void TKeyHookState::Reset()
{
    PressedKeys.clear();
    CopyPressCount = 0;
}

bool TKeyHookState::KeyEvent(TKeyMessage message, TVirtualKey vk, const TKeyHookOptions& options,
                             TKeyHookActions& actions)
{
    bool swallow = false;
    if (message == TKeyMessage::KeyDown) {
        // A held key repeats its key-down; only the first one is a fresh press.
        const bool fresh = !IsDown(vk);
        if (fresh)
            PressedKeys.push_back(vk);
        if (options.HandlePrintScreen && vk == VK_SNAPSHOT) {
            if (fresh && !actions.IsCaptureBusy()) {
                if (IsShiftDown() && !IsAltDown())
                    actions.CaptureArea();
                else
                    actions.CaptureScreen(!IsAltDown());
            }
            swallow = true;
        } else if (options.HandleCopyColor && !actions.IsMainWindowActive() &&
                   (vk == VK_KEY_C || vk == VK_INSERT)) {
            if (fresh && IsCtrlDown())
                ++CopyPressCount;
            // Tested on repeats too: holding the second press keeps taking the clipboard's color.
            if (CopyPressCount == 2 && actions.TakeClipboardColor())
                swallow = true;
        }
    } else if (message == TKeyMessage::KeyUp) {
        // Removing is idempotent: some desktops report a modifier's release twice.
        PressedKeys.erase(std::remove(PressedKeys.begin(), PressedKeys.end(), vk), PressedKeys.end());
        if (vk == VK_CONTROL || vk == VK_LCONTROL || vk == VK_RCONTROL)
            CopyPressCount = 0;
    }
    return swallow;
}

}  // namespace huebench
