#pragma once
// Values under a registry key, by UTF-8 names. Windows only.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace huebench {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// A stored value as the registry holds it: text (REG_SZ, REG_EXPAND_SZ) or a 32-bit number
// (REG_DWORD). Other types read as missing.
using TRegistryValue = std::variant<std::string, std::uint32_t>;

// The value `name` of root\subKey; nothing when the key or value is missing or unreadable.
std::optional<TRegistryValue> ReadRegistryValue(HKEY root, std::string_view subKey, std::string_view name);

// Writes the value, creating the key when missing. An empty string on success, else the reason.
std::string WriteRegistryValue(HKEY root, std::string_view subKey, std::string_view name,
                               const TRegistryValue& value);

// Deletes the value; true when it is gone afterwards (also when it was never there).
bool DeleteRegistryValue(HKEY root, std::string_view subKey, std::string_view name);

}  // namespace huebench
