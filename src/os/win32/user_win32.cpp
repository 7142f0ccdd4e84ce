/*
 * Finds the profile folder and process id through the Windows API, handing the folder on as UTF-8.
 */
#include "os/user.h"

#include "os/files.h"

#include <windows.h>

namespace huebench {

std::string HomeFolder()
{
    wchar_t buf[32768];
    const DWORD n = ::GetEnvironmentVariableW(L"USERPROFILE", buf, DWORD(std::size(buf)));
    // When the buffer is too small, n is the size needed, not a length.
    if (n == 0 || n >= std::size(buf))
        return {};
    return Utf8FromPath(std::filesystem::path(std::wstring(buf, n)));
}

std::uint32_t CurrentProcessId()
{
    return std::uint32_t(::GetCurrentProcessId());
}

}  // namespace huebench
