#pragma once
// The desktop services on X11: the shared ones, plus the screen read from the X server, the keys
// of every window and the screenshots.
#include "platform/desktop_platform.h"
#include "platform/x11/screen_pixel_x11.h"
#if HUEBENCH_HAVE_XI
#include "platform/x11/x11_key_source.h"
#include "platform/x11/x11_screen_source.h"
#else
#include "platform/null_desktop.h"
#endif

namespace huebench {

class TX11Platform : public TDesktopPlatform {
public:
    TScreenPixels& ScreenPixels() override { return screen_; }
    TKeySource& KeySource() override { return keys_; }
    TScreenSource& ScreenSource() override { return capture_; }

private:
    TX11ScreenPixels screen_;
#if HUEBENCH_HAVE_XI
    TX11KeySource keys_;
    TX11ScreenSource capture_;
#else
    TNullKeySource keys_;
    TNullScreenSource capture_;
#endif
};

}  // namespace huebench
