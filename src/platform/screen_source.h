#pragma once
// The desktop as the screen capture sees it: the virtual screen, the focused top-level window and
// a copy of any screen area, plus the plain window put behind a window to see through it.
// No Qt here: the capture logic that uses it is pure and is tested against a scripted screen.
#include "imaging/bitmap32.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace huebench {

// A failure of the desktop while capturing (the screen cannot be read, a window cannot be made).
class TScreenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TWindowId = std::uint64_t;

struct TForegroundWindow {
    TWindowId Id = 0;  // the window that is stacked (its frame, when the window manager adds one)
    TRect Frame;       // in virtual-screen pixels, frame included, not clipped to the screen
    bool Maximized = false;
    // The work area (the monitor without panels) of the monitor nearest to the window, when known.
    std::optional<TRect> WorkArea;
    // The desktop itself (its background window) has the focus: a window capture of it is a
    // capture of the whole screen.
    bool IsDesktop = false;
};

// A borderless window of one color, stacked just below a given window; it goes when destroyed.
class TBackdropWindow {
public:
    virtual ~TBackdropWindow() = default;
    // Fills the window with an opaque color ($AARRGGBB, alpha ignored).
    virtual void SetColor(TColor32 color) = 0;
};

class TScreenSource {
public:
    virtual ~TScreenSource() = default;
    // The bounding box of all monitors; its origin may be negative.
    virtual TRect VirtualScreen() = 0;
    // The window that has the keyboard focus; nothing when no window has it.
    virtual std::optional<TForegroundWindow> ForegroundWindow() = 0;
    // The top-level window under the mouse pointer; nothing over the bare desktop (or when the
    // desktop cannot tell).
    virtual std::optional<TForegroundWindow> WindowUnderPointer() { return std::nullopt; }
    // Sets bitmap to the rectangle's size and copies that screen area into it. Parts off every
    // monitor come out black. Throws TScreenError when the screen cannot be read.
    virtual void CopyScreenArea(const TRect& area, TBitmap32& bitmap) = 0;
    // Shows a backdrop over rect, stacked directly below window, filled with color. Throws
    // TScreenError when it cannot be made.
    virtual std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect& rect, TWindowId below,
                                                            TColor32 color) = 0;
};

}  // namespace huebench
