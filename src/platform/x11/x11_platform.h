#pragma once
// The desktop services on X11: the shared ones, plus the screen read from the X server.
#include "platform/desktop_platform.h"
#include "platform/x11/screen_pixel_x11.h"

namespace huebench {

class TX11Platform : public TDesktopPlatform {
public:
    TScreenPixels& ScreenPixels() override { return screen_; }

private:
    TX11ScreenPixels screen_;
};

}  // namespace huebench
