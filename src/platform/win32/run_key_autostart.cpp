/*
 * Keeps the program's start with the user's session in one string value: one function builds the
 * command line, the others read, store and delete it through the registry helpers.
 */
#include "platform/win32/run_key_autostart.h"

#include "settings/win32/registry.h"

namespace huebench {

std::string RunKeyCommandLine(const std::string& executablePath)
{
    return "\"" + executablePath + "\" -h";
}

std::string ReadRunKeyAutoStart()
{
    const std::optional<TRegistryValue> v = ReadRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName);
    // A value of another type counts as no value.
    if (!v || !std::holds_alternative<std::string>(*v))
        return {};
    return std::get<std::string>(*v);
}

bool WriteRunKeyAutoStart(const std::string& commandLine)
{
    // WriteRegistryValue returns an empty text on success.
    return WriteRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName, commandLine).empty();
}

bool RemoveRunKeyAutoStart()
{
    return DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName);
}

}  // namespace huebench
