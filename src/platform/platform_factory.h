#pragma once
// Chooses the desktop backend once, at the program's start: the portal backend in a Wayland session
// (also when the program runs through XWayland, whose root window reads black outside X11
// windows), X11 when the session has an X display (and the program was built with X11), the null
// backend otherwise. HUEBENCH_PLATFORM=portal|x11|null forces one.
#include "platform/platform.h"

#include <QString>
#include <memory>

namespace huebench {

enum class TPlatformKind { X11, Portal, Null };

struct TPlatformChoice {
    TPlatformKind Kind = TPlatformKind::Null;
    // Why the request could not be followed; empty when it was.
    QString Warning;
};

// requested: the value of HUEBENCH_PLATFORM (empty for the automatic choice).
TPlatformChoice ChoosePlatform(const QString& requested, bool hasXDisplay, bool x11Built,
                               bool waylandSession = false);
// Whether the session is Wayland: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland.
bool IsWaylandSession(const QString& waylandDisplay, const QString& sessionType);
// Whether this build carries the X11 backend.
bool X11BackendBuilt();
std::unique_ptr<TPlatform> CreatePlatform(TPlatformKind kind);
// The choice from the environment (HUEBENCH_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE);
// a warning, and the portal choice, go to stderr.
std::unique_ptr<TPlatform> CreatePlatformFromEnvironment();

}  // namespace huebench
