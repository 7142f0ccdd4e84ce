/*
 * Decides what a screenshot covers and gets its pixels through a TScreenSource. CaptureScreen
 * drives it: it picks a window, copies it plainly or through CaptureWithAlpha, and falls back to
 * the whole virtual screen when there is no window or its image is empty. For transparency the
 * same rectangle is copied over two backdrops, and the alpha is computed from the difference.
 */
#include "system/capture.h"

#include "imaging/operations.h"

#include <algorithm>

namespace huebench {

TRect IntersectRect(const TRect& a, const TRect& b)
{
    // Rectangles that do not overlap give crossed edges: spans 0 to 100 and 150 to 200 give Left
    // 150 and Right 100. These are turned into the zero rectangle below.
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

TRect TransparencyCaptureRect(const TForegroundWindow& window, const TRect& virtualScreen)
{
    const TRect& f = window.Frame;
    // A maximized window gets no margin, which would only take in its surroundings.
    if (window.Maximized)
        return window.WorkArea ? IntersectRect(f, *window.WorkArea) : f;
    // A frame of (0, 0, 100, 50) grows to (-20, -20, 120, 70); a virtual screen starting at (0, 0)
    // cuts that back to (0, 0, 120, 70).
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
        // The backdrop lives only in this block, so it is destroyed right after the second copy,
        // or during unwinding if a copy throws. Each copy must follow a wait, or it could catch
        // the screen before the new colour is painted.
        std::unique_ptr<TBackdropWindow> backdrop = screen.CreateBackdrop(rect, window.Id, 0xFF000000);
        WaitWithMessages();
        screen.CopyScreenArea(rect, overBlack);
        backdrop->SetColor(0xFFFFFFFF);
        WaitWithMessages();
        screen.CopyScreenArea(rect, overWhite);
    }
    // Both copies cover the same rect, so their pixels match one to one. The result replaces
    // overBlack.
    ComputeAlphaFromBackdrops(overBlack, overWhite);
    const TRect bounds = GetContentBounds(overBlack, 0);
    // Cuts off the fully transparent border, including unused margin. With no visible pixel the
    // empty bitmap makes CaptureScreen take the whole screen.
    return bounds.IsEmpty() ? TBitmap32() : CropBitmap(overBlack, bounds);
}

}  // namespace

std::optional<TForegroundWindow> ChooseCaptureWindow(const std::optional<TForegroundWindow>& focused,
                                                     const std::optional<TForegroundWindow>& pointed,
                                                     const TRect& virtualScreen)
{
    const auto onScreen = [&virtualScreen](const std::optional<TForegroundWindow>& w) {
        return w && !w->IsDesktop && !IntersectRect(w->Frame, virtualScreen).IsEmpty();
    };
    if (onScreen(focused))
        return focused;
    // The desktop's own window is the whole screen too, but a window under the pointer is what
    // the user most likely means by "this window".
    if (onScreen(pointed))
        return pointed;
    return std::nullopt;
}

TCaptureResult CaptureScreen(bool FullScreen, bool CaptureAlpha, TScreenSource& screen,
                             const std::function<void()>& WaitWithMessages)
{
    TCaptureResult result;
    const TRect virtualScreen = screen.VirtualScreen();
    std::optional<TForegroundWindow> window;
    if (!FullScreen) {
        std::optional<TForegroundWindow> focused = screen.ForegroundWindow();
        // Asked only when needed: the pointer's window is the fallback.
        const bool focusedUsable =
            focused && !focused->IsDesktop && !IntersectRect(focused->Frame, virtualScreen).IsEmpty();
        window = ChooseCaptureWindow(focused, focusedUsable ? std::nullopt : screen.WindowUnderPointer(),
                                     virtualScreen);
    }
    if (window) {
        if (CaptureAlpha) {
            result.Image = CaptureWithAlpha(*window, screen, WaitWithMessages);
            result.WithAlpha = true;
        } else {
            screen.CopyScreenArea(window->Frame, result.Image);
            result.WithAlpha = false;
        }
        // An empty window image falls through to the full copy, which must also reset WithAlpha
        // because the transparent branch has set it.
        if (!result.Image.Empty())
            return result;
    }
    screen.CopyScreenArea(virtualScreen, result.Image);
    result.WithAlpha = false;
    return result;
}

}  // namespace huebench
