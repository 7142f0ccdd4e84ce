/*
 * Picks where settings live from the executable's path and opens the store there.
 * CreateSettingsStore asks ChooseSettingsLocation, which looks for the installed marker on disk
 * and otherwise names an INI file. The per-user path is worked out separately: CurrentUserDirs
 * reads the environment, and PerUserSettingsFile computes from what it is given.
 */
#include "settings/settings_location.h"

#include "os/user.h"

#include <cstdlib>

namespace huebench {

namespace fs = std::filesystem;

TUserDirs CurrentUserDirs()
{
    TUserDirs dirs;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"))
        dirs.XdgConfigHome = x;
    dirs.Home = HomeFolder();
    return dirs;
}

fs::path PerUserSettingsFile(const TUserDirs& dirs)
{
    fs::path base;
    if (fs::path xdg(dirs.XdgConfigHome); xdg.is_absolute())
        base = xdg;
    else if (fs::path home(dirs.Home); home.is_absolute())
        base = home / ".config";
    else
        return {};
    return base / "huebench" / "huebench.ini";
}

fs::path IniFileBesideExecutable(const fs::path& executable)
{
    fs::path p = executable;
    // Only the last extension is replaced: huebench.exe gives huebench.ini, and a bare huebench
    // gains .ini.
    p.replace_extension(".ini");
    return p;
}

bool IsInstalledCopy(const fs::path& executable)
{
    // A system install cannot put the marker beside /usr/bin/huebench, so it also counts in the
    // data folder that belongs to that executable.
    const fs::path dir = executable.parent_path();
    // With an error code exists() does not throw; a failed check counts as no marker.
    std::error_code ec;
    return fs::exists(dir / InstalledMarkerName, ec) ||
           fs::exists(dir / ".." / "share" / "huebench" / InstalledMarkerName, ec);
}

TSettingsLocation ChooseSettingsLocation(const fs::path& executable)
{
    if (IsInstalledCopy(executable))
        return {true, RegistryKeyName};
    return {false, IniFileBesideExecutable(executable).string()};
}

std::unique_ptr<TMyIniFile> CreateSettingsStore(const fs::path& executable)
{
    TSettingsLocation where = ChooseSettingsLocation(executable);
    return std::make_unique<TMyIniFile>(where.Registry, where.Name);
}

}  // namespace huebench
