#pragma once
// The Windows desktop for the screen capture: the virtual screen of all monitors, the foreground
// window with its visible frame, screen copies through GDI, and the backdrop as a plain popup
// window stacked directly below the captured window.
#include "platform/screen_source.h"

#include <windows.h>

namespace huebench {

class TWin32ScreenSource : public TScreenSource {
public:
    TRect VirtualScreen() override;
    std::optional<TForegroundWindow> ForegroundWindow() override;
    void CopyScreenArea(const TRect& area, TBitmap32& bitmap) override;
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect& rect, TWindowId below, TColor32 color) override;
};

// The window's rectangle with its frame: the frame as drawn where the desktop window manager
// tells it (without the invisible resize borders of newer Windows), else GetWindowRect.
TRect WindowFrame(HWND window);

// The desktop's own window ("Progman") or its icon view ("SHELLDLL_DefView" inside it).
bool IsDesktopWindow(HWND window);

}  // namespace huebench
