/*
 * Maps settings to registry values and converts between the stored type and the one asked for.
 * Reads take a number or a text and fall back on the caller's default when the value is missing or
 * does not convert. WriteBool and WriteInteger go through Write, which first looks up the stored
 * type, while WriteString stores text directly. Each write replaces Error, which is empty after a
 * success.
 */
#include "settings/win32/registry_store.h"

#include "imaging/ascii_text.h"
#include "settings/ini_text.h"
#include "settings/win32/registry.h"

namespace huebench {

std::string TRegistryStore::SubKey(std::string_view section) const
{
    // With KeyName "Software\Example" and section "View" this gives "Software\Example\View".
    return KeyName + "\\" + std::string(section);
}

bool TRegistryStore::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    const std::optional<TRegistryValue> v = ReadRegistryValue(Root, SubKey(section), key);
    if (!v)
        return def;
    if (const auto* number = std::get_if<std::uint32_t>(&*v))
        return *number != 0;
    const std::string& text = std::get<std::string>(*v);
    // The words are tried first, in any letter case; other text must parse as an integer, so "-1"
    // gives true and "0" false.
    if (AsciiLower(text) == "true")
        return true;
    if (AsciiLower(text) == "false")
        return false;
    if (const std::optional<std::int32_t> n = ParseIniInteger(text))
        return *n != 0;
    return def;
}

std::int32_t TRegistryStore::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const
{
    const std::optional<TRegistryValue> v = ReadRegistryValue(Root, SubKey(section), key);
    if (!v)
        return def;
    if (const auto* number = std::get_if<std::uint32_t>(&*v))
        return std::int32_t(*number);
    return ParseIniInteger(std::get<std::string>(*v)).value_or(def);
}

std::string TRegistryStore::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const std::optional<TRegistryValue> v = ReadRegistryValue(Root, SubKey(section), key);
    if (!v)
        return std::string(def);
    if (const auto* number = std::get_if<std::uint32_t>(&*v))
        return std::to_string(std::int32_t(*number));
    return std::get<std::string>(*v);
}

bool TRegistryStore::Write(std::string_view section, std::string_view key, const std::string& text,
                           std::uint32_t number)
{
    const std::string sub = SubKey(section);
    const std::optional<TRegistryValue> old = ReadRegistryValue(Root, sub, key);
    // Callers pass the value in both forms, and the stored type picks one. A value that does not
    // exist yet is created as text.
    const bool keepNumber = old && std::holds_alternative<std::uint32_t>(*old);
    // Error first takes the bare reason, which is then wrapped in a full sentence; an empty reason
    // means success and must stay empty.
    Error = WriteRegistryValue(Root, sub, key, keepNumber ? TRegistryValue(number) : TRegistryValue(text));
    if (!Error.empty())
        Error = "Cannot save the settings to HKEY_CURRENT_USER\\" + sub + ": " + Error + ".";
    return Error.empty();
}

bool TRegistryStore::WriteBool(std::string_view section, std::string_view key, bool value)
{
    // True is "-1" as text but 1 as a number; ReadBool takes any nonzero value as true.
    return Write(section, key, value ? "-1" : "0", value ? 1 : 0);
}

bool TRegistryStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    return Write(section, key, std::to_string(value), std::uint32_t(value));
}

bool TRegistryStore::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sub = SubKey(section);
    Error = WriteRegistryValue(Root, sub, key, std::string(value));
    if (!Error.empty())
        Error = "Cannot save the settings to HKEY_CURRENT_USER\\" + sub + ": " + Error + ".";
    return Error.empty();
}

}  // namespace huebench
