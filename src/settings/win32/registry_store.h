#pragma once
// The settings in the registry: each section a subkey of the program's key, each setting a value
// in it. Windows only.
#include "settings/my_ini.h"

#include <windows.h>

namespace huebench {

class TRegistryStore : public TSettingsStore {
public:
    TRegistryStore(HKEY root, std::string keyName) : Root(root), KeyName(std::move(keyName)) {}

    // Text values are read back as they are written: Booleans "-1" or "0" (also "True"/"False"
    // and any number), integers in decimal; a 32-bit number counts as it is. A text that is no
    // number and no Boolean word gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const override;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const override;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
    // Written as text, unless the value is already stored as a number, which then stays one.
    bool WriteBool(std::string_view section, std::string_view key, bool value) override;
    bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::string SubKey(std::string_view section) const;
    bool Write(std::string_view section, std::string_view key, const std::string& text, std::uint32_t number);

    HKEY Root;
    std::string KeyName;
};

}  // namespace huebench
