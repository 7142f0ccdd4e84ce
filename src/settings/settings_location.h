#pragma once
#include "settings/my_ini.h"

#include <filesystem>
#include <memory>
#include <string>

namespace huebench {

// Its presence beside the executable (its content is never read) marks an installed copy, whose
// settings belong to the user rather than to the program's folder.
inline constexpr const char* InstalledMarkerName = "installed.dat";
// The registry key of the per-user store on Windows.
inline constexpr const char* RegistryKeyName = "Software\\Huebench";

// The environment the per-user location depends on.
struct TUserDirs {
    std::string XdgConfigHome;  // $XDG_CONFIG_HOME, may be empty
    std::string Home;           // $HOME, or the account's home folder when unset
};
TUserDirs CurrentUserDirs();

// The per-user INI file: $XDG_CONFIG_HOME/huebench/huebench.ini, with ~/.config when the variable
// is unset, empty or not an absolute path. Empty when there is no home folder either.
std::filesystem::path PerUserSettingsFile(const TUserDirs& dirs);

// The portable INI file: the executable's path with its extension replaced by ".ini".
std::filesystem::path IniFileBesideExecutable(const std::filesystem::path& executable);

// True when the marker lies beside the executable or in its installed data folder
// (<prefix>/share/huebench beside <prefix>/bin).
bool IsInstalledCopy(const std::filesystem::path& executable);

struct TSettingsLocation {
    bool Registry = false;  // the per-user store
    std::string Name;       // the registry key, or the INI file's path
};
TSettingsLocation ChooseSettingsLocation(const std::filesystem::path& executable);

// The store for a program started from `executable` (its full path).
std::unique_ptr<TMyIniFile> CreateSettingsStore(const std::filesystem::path& executable);

}  // namespace huebench
