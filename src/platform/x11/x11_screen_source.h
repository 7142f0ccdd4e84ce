#pragma once
// The X11 screen for the capture: the root window is the virtual screen; the focused window comes
// from the window manager's hints (EWMH); the backdrop is an override-redirect window stacked
// directly below the target's frame before it is mapped.
#include "platform/screen_source.h"

#include <QList>
#include <QRect>
#include <functional>

typedef struct _XDisplay Display;

namespace huebench {

class TX11ScreenSource : public TScreenSource {
public:
    // monitors: the monitor rectangles in screen pixels (for the work area of a maximized window);
    // by default the screens Qt knows.
    explicit TX11ScreenSource(std::function<QList<QRect>()> monitors = {});
    ~TX11ScreenSource() override;

    TRect VirtualScreen() override;
    std::optional<TForegroundWindow> ForegroundWindow() override;
    std::optional<TForegroundWindow> WindowUnderPointer() override;
    void CopyScreenArea(const TRect& area, TBitmap32& bitmap) override;
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect& rect, TWindowId below,
                                                    TColor32 color) override;

private:
    Display* Connection();
    // The window of a client (or of a frame without one) as the capture needs it; nothing for a
    // window that is not on view.
    std::optional<TForegroundWindow> Describe(unsigned long client);
    Display* display_ = nullptr;
    std::function<QList<QRect>()> monitors_;
};

}  // namespace huebench
