#pragma once
// The screenshot: the whole virtual screen, or the focused window as the screen shows it, or that
// window with its real transparency, measured by copying it over a black and then a white
// backdrop. Pure logic over a screen source.
#include "imaging/bitmap32.h"
#include "platform/screen_source.h"

#include <functional>

namespace huebench {

// The margin kept around a window captured with its transparency, for shadows and rounded corners.
inline constexpr int kCaptureMargin = 20;

// The common part of two rectangles; the empty rectangle (0, 0, 0, 0) when they do not overlap.
TRect IntersectRect(const TRect& a, const TRect& b);

// The area copied for a transparency capture: a maximized window within its monitor's work area
// (when known), any other window with the margin on every side, clipped to the virtual screen.
TRect TransparencyCaptureRect(const TForegroundWindow& window, const TRect& virtualScreen);

// The window a window capture takes: the focused one; when none is focused (the desktop was
// clicked last) or it is not on the screen, the one under the pointer; nothing (the whole screen)
// when neither is a window on the screen.
std::optional<TForegroundWindow> ChooseCaptureWindow(const std::optional<TForegroundWindow>& focused,
                                                     const std::optional<TForegroundWindow>& pointed,
                                                     const TRect& virtualScreen);

struct TCaptureResult {
    TBitmap32 Image;
    bool WithAlpha = false;  // the alpha bytes are meaningful; otherwise the image is opaque
};

// Captures the screen (FullScreen) or the window ChooseCaptureWindow picks. WaitWithMessages lets
// the screen repaint (just over 50 ms) between placing a backdrop and copying. A window that comes
// out empty (nothing of it on the screen, or nothing opaque) gives the whole screen instead, so the
// result is never empty. The backdrop is gone when this returns, also when it throws (TScreenError).
TCaptureResult CaptureScreen(bool FullScreen, bool CaptureAlpha, TScreenSource& screen,
                             const std::function<void()>& WaitWithMessages);

}  // namespace huebench
