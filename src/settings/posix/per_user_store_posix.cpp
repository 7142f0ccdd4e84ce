/*
 * Opens the INI store at the current user's settings path; the string argument is ignored.
 */
#include "settings/my_ini.h"
#include "settings/settings_location.h"

namespace huebench {

std::unique_ptr<TSettingsStore> CreatePerUserStore(const std::string&)
{
    return std::make_unique<TIniFileStore>(PerUserSettingsFile(CurrentUserDirs()));
}

}  // namespace huebench
