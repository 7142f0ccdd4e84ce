/*
 * Picks the desktop backend and creates it. The environment is read only in
 * CreatePlatformFromEnvironment, which passes plain values to ChoosePlatform; that function has no
 * side effects, and its warning travels back in the result to be printed. CreatePlatform then
 * turns the chosen kind into an object owned by the caller.
 */
#include "platform/platform_factory.h"

#include "platform/null_platform.h"
#include "platform/portal/portal_platform.h"

#include <cstdio>
#if HUEBENCH_HAVE_X11
#include "platform/x11/x11_platform.h"
#endif

namespace huebench {

bool IsWaylandSession(const QString& waylandDisplay, const QString& sessionType)
{
    // Either sign is enough; the session type is compared without regard to case or surrounding
    // blanks.
    return !waylandDisplay.isEmpty() || sessionType.trimmed().toLower() == QLatin1String("wayland");
}

TPlatformChoice ChoosePlatform(const QString& requested, bool hasXDisplay, bool x11Built, bool waylandSession)
{
    // " X11 " and "x11" are the same request; the warning further down quotes the text as it was
    // given.
    const QString r = requested.trimmed().toLower();
    if (r == QLatin1String("null"))
        return {TPlatformKind::Null, {}};
    if (r == QLatin1String("portal"))
        return {TPlatformKind::Portal, {}};
    if (r == QLatin1String("x11")) {
        // A forced x11 does not look at hasXDisplay, only at whether the backend was built in.
        if (x11Built)
            return {TPlatformKind::X11, {}};
        return {TPlatformKind::Null,
                QStringLiteral("this build has no X11 support; using the null platform")};
    }
    // Wayland is tested first because a session with XWayland sets DISPLAY as well, and the X11
    // branch would otherwise take it.
    const TPlatformKind automatic = waylandSession            ? TPlatformKind::Portal
                                    : hasXDisplay && x11Built ? TPlatformKind::X11
                                                              : TPlatformKind::Null;
    if (r.isEmpty())
        return {automatic, {}};
    // An unknown name does not stop the program: it gets the same backend as an empty request,
    // plus the warning.
    return {automatic,
            QStringLiteral("unknown HUEBENCH_PLATFORM \"%1\" (portal, x11 or null); choosing by the session")
                .arg(requested)};
}

bool X11BackendBuilt()
{
#if HUEBENCH_HAVE_X11
    return true;
#else
    return false;
#endif
}

std::unique_ptr<TPlatform> CreatePlatform(TPlatformKind kind)
{
    if (kind == TPlatformKind::Portal)
        return std::make_unique<TPortalPlatform>();
#if HUEBENCH_HAVE_X11
    if (kind == TPlatformKind::X11)
        return std::make_unique<TX11Platform>();
#endif
    // Also reached for the X11 kind in a build without that backend, so the result is never null.
    return std::make_unique<TNullPlatform>();
}

std::unique_ptr<TPlatform> CreatePlatformFromEnvironment()
{
    // An unset variable reads as an empty string, so DISPLAY set to nothing counts as no X
    // display.
    const TPlatformChoice choice = ChoosePlatform(
        qEnvironmentVariable("HUEBENCH_PLATFORM"), !qEnvironmentVariable("DISPLAY").isEmpty(),
        X11BackendBuilt(),
        IsWaylandSession(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE")));
    if (!choice.Warning.isEmpty())
        std::fprintf(stderr, "huebench: %s\n", qPrintable(choice.Warning));
    if (choice.Kind == TPlatformKind::Portal)
        std::fputs("huebench: Wayland session: screenshots and picks go through the desktop portal\n",
                   stderr);
    return CreatePlatform(choice.Kind);
}

}  // namespace huebench
