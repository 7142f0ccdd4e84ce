#include "platform/platform_factory.h"

#include "platform/null_platform.h"

#include <cstdio>
#if HUEBENCH_HAVE_X11
#include "platform/x11/x11_platform.h"
#endif

namespace huebench {

TPlatformChoice ChoosePlatform(const QString& requested, bool hasXDisplay, bool x11Built)
{
    const QString r = requested.trimmed().toLower();
    if (r == QLatin1String("null"))
        return {TPlatformKind::Null, {}};
    if (r == QLatin1String("x11")) {
        if (x11Built)
            return {TPlatformKind::X11, {}};
        return {TPlatformKind::Null,
                QStringLiteral("this build has no X11 support; using the null platform")};
    }
    const TPlatformKind automatic = hasXDisplay && x11Built ? TPlatformKind::X11 : TPlatformKind::Null;
    if (r.isEmpty())
        return {automatic, {}};
    return {automatic,
            QStringLiteral("unknown HUEBENCH_PLATFORM \"%1\" (x11 or null); choosing by the session")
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
#if HUEBENCH_HAVE_X11
    if (kind == TPlatformKind::X11)
        return std::make_unique<TX11Platform>();
#else
    (void)kind;
#endif
    return std::make_unique<TNullPlatform>();
}

std::unique_ptr<TPlatform> CreatePlatformFromEnvironment()
{
    const TPlatformChoice choice =
        ChoosePlatform(qEnvironmentVariable("HUEBENCH_PLATFORM"), !qEnvironmentVariable("DISPLAY").isEmpty(),
                       X11BackendBuilt());
    if (!choice.Warning.isEmpty())
        std::fprintf(stderr, "huebench: %s\n", qPrintable(choice.Warning));
    return CreatePlatform(choice.Kind);
}

}  // namespace huebench
