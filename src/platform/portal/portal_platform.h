#pragma once
// The backend for a Wayland session: the screen and the desktop's keys are closed to programs
// there, so screenshots and picks go through the desktop portal on the session bus, and the
// global keys do not exist (the desktop's own shortcuts call `huebench --capture ...` instead).
#include "platform/null_platform.h"
#include "platform/portal/screenshot_portal.h"

namespace huebench {

class TPortalPlatform : public TNullPlatform {
public:
    TPortalPlatform() : portal_(QDBusConnection::sessionBus()) {}

    TScreenshotPortal* ScreenshotPortal() override { return &portal_; }
    QString GlobalKeysUnavailableReason() const override
    {
        return QStringLiteral(
            "Not available on Wayland: bind a desktop shortcut to huebench --capture screen.");
    }

private:
    TScreenshotPortal portal_;
};

}  // namespace huebench
