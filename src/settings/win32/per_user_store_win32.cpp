/*
 * Settings are kept per user: the returned store works under HKEY_CURRENT_USER at keyName.
 */
#include "settings/my_ini.h"
#include "settings/win32/registry_store.h"

namespace huebench {

std::unique_ptr<TSettingsStore> CreatePerUserStore(const std::string& keyName)
{
    return std::make_unique<TRegistryStore>(HKEY_CURRENT_USER, keyName);
}

}  // namespace huebench
