#pragma once
// The backend for a session without a windowing system we can reach (no X display, or forced with
// HUEBENCH_PLATFORM=null): the shared desktop services work; no keys are watched and the screen
// cannot be read or captured.
#include "platform/desktop_platform.h"
#include "platform/null_desktop.h"
#include "platform/screen_pixels.h"

namespace huebench {

class TNullPlatform : public TDesktopPlatform {
public:
    TScreenPixels& ScreenPixels() override { return screen_; }
    TKeySource& KeySource() override { return keys_; }
    TScreenSource& ScreenSource() override { return capture_; }

private:
    TNullScreenPixels screen_;
    TNullKeySource keys_;
    TNullScreenSource capture_;
};

}  // namespace huebench
