#include "system/capture.h"

#include "imaging/operations.h"

#include <algorithm>

namespace huebench {

TRect IntersectRect(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

TRect TransparencyCaptureRect(const TForegroundWindow& window, const TRect& virtualScreen)
{
    const TRect& f = window.Frame;
    if (window.Maximized)
        return window.WorkArea ? IntersectRect(f, *window.WorkArea) : f;
    const TRect grown{f.Left - kCaptureMargin, f.Top - kCaptureMargin, f.Right + kCaptureMargin,
                      f.Bottom + kCaptureMargin};
    return IntersectRect(grown, virtualScreen);
}

namespace {

TBitmap32 CaptureWithAlpha(const TForegroundWindow& window, TScreenSource& screen,
                           const std::function<void()>& WaitWithMessages)
{
    const TRect rect = TransparencyCaptureRect(window, screen.VirtualScreen());
    if (rect.IsEmpty())
        return {};  // nothing of the window is on the screen: nothing has any opacity
    TBitmap32 overBlack, overWhite;
    {
        std::unique_ptr<TBackdropWindow> backdrop = screen.CreateBackdrop(rect, window.Id, 0xFF000000);
        WaitWithMessages();
        screen.CopyScreenArea(rect, overBlack);
        backdrop->SetColor(0xFFFFFFFF);
        WaitWithMessages();
        screen.CopyScreenArea(rect, overWhite);
    }
    ComputeAlphaFromBackdrops(overBlack, overWhite);
    const TRect bounds = GetContentBounds(overBlack, 0);
    return bounds.IsEmpty() ? TBitmap32() : CropBitmap(overBlack, bounds);
}

}  // namespace

TCaptureResult CaptureScreen(bool FullScreen, bool CaptureAlpha, TScreenSource& screen,
                             const std::function<void()>& WaitWithMessages)
{
    TCaptureResult result;
    std::optional<TForegroundWindow> window;
    if (!FullScreen) {
        window = screen.ForegroundWindow();
        // The desktop's own window, or no focused window at all, is captured as the whole screen.
        if (!window || window->IsDesktop)
            FullScreen = true;
    }
    if (FullScreen || !CaptureAlpha) {
        screen.CopyScreenArea(FullScreen ? screen.VirtualScreen() : window->Frame, result.Image);
        result.WithAlpha = false;
    } else {
        result.Image = CaptureWithAlpha(*window, screen, WaitWithMessages);
        result.WithAlpha = true;
    }
    return result;
}

}  // namespace huebench
