#include "platform/win32/win32_key_source.h"

namespace huebench {

namespace {
// The hook callback has no user data: it finds its source here.
TWin32KeySource* ActiveSource = nullptr;
}  // namespace

TWin32KeySource::~TWin32KeySource()
{
    Stop();
}

bool TWin32KeySource::Start(TKeyHandler handler)
{
    Stop();
    if (ActiveSource)
        ActiveSource->Stop();
    Handler = std::move(handler);
    ActiveSource = this;
    Hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, ::GetModuleHandleW(nullptr), 0);
    if (!Hook) {
        ActiveSource = nullptr;
        Handler = nullptr;
    }
    return Hook != nullptr;
}

void TWin32KeySource::Stop()
{
    if (Hook)
        ::UnhookWindowsHookEx(Hook);
    Hook = nullptr;
    Handler = nullptr;
    if (ActiveSource == this)
        ActiveSource = nullptr;
}

LRESULT CALLBACK TWin32KeySource::KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    TWin32KeySource* self = ActiveSource;
    if (code == HC_ACTION && self && self->Handler) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
        if (down || up) {
            // A copy: the handler may stop the source while it runs.
            const TKeyHandler handler = self->Handler;
            // Key-ups always pass, so no program is left with a key it saw go down but never up.
            const bool keep = handler(down, std::uint32_t(event->vkCode));
            if (keep && down)
                return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace huebench
