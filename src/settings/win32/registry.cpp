/*
 * Reads, writes and deletes single registry values for callers that work in UTF-8. Names and texts
 * pass through the two converters on their way to and from the wide-character Windows calls. Each
 * operation opens its own key with just the access right it needs and closes it again, so no
 * handle is shared between calls.
 */
#include "settings/win32/registry.h"

#include <cstring>
#include <vector>

namespace huebench {

std::wstring WideFromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // The first call only measures. Because the length is passed explicitly, no terminator is
    // counted: the two bytes of "é" give n = 1.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    // A failed conversion returns 0 and so ends as an empty string, the same as empty input.
    std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), s.data(), n, nullptr, nullptr);
    return s;
}

namespace {

std::string ErrorText(LSTATUS status)
{
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, DWORD(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text for the code, the number itself is reported. A returned text is
    // owned here and must go back through LocalFree.
    std::string s = text ? Utf8FromWide(text) : "error " + std::to_string(status);
    if (text)
        ::LocalFree(text);
    // System messages end in a full stop and a line break. Both go, so that callers can put the
    // reason inside their own sentence.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s;
}

}  // namespace

std::optional<TRegistryValue> ReadRegistryValue(HKEY root, std::string_view subKey, std::string_view name)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, WideFromUtf8(subKey).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring wname = WideFromUtf8(name);
    std::optional<TRegistryValue> result;
    DWORD type = 0, size = 0;
    // The value may change between the size query and the read: ask again while it grows.
    std::vector<BYTE> data;
    LSTATUS status = ::RegQueryValueExW(key, wname.c_str(), nullptr, &type, nullptr, &size);
    // Four reads at most: a value that outgrows the buffer each time ends as missing instead of
    // looping forever.
    for (int attempt = 0; status == ERROR_SUCCESS && attempt < 4; ++attempt) {
        // The extra zeroed character keeps the buffer non-empty even for a value of zero bytes. It
        // is not offered to the call, since got starts at size.
        data.assign(size + sizeof(wchar_t), 0);
        DWORD got = size;
        status = ::RegQueryValueExW(key, wname.c_str(), nullptr, &type, data.data(), &got);
        // Here got holds the size now needed. The status is reset because the loop runs on only
        // while it is ERROR_SUCCESS.
        if (status == ERROR_MORE_DATA) {
            status = ERROR_SUCCESS;
            size = got;
            continue;
        }
        if (status != ERROR_SUCCESS)
            break;
        if (type == REG_DWORD && got == sizeof(DWORD)) {
            DWORD v = 0;
            std::memcpy(&v, data.data(), sizeof v);
            result = std::uint32_t(v);
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // The size is in bytes, and the division drops an odd last one: 7 bytes give 3
            // characters. REG_EXPAND_SZ text is returned as stored, with its %variables% not
            // expanded.
            std::wstring_view w(reinterpret_cast<const wchar_t*>(data.data()), got / sizeof(wchar_t));
            while (!w.empty() && w.back() == L'\0')  // the terminator, when stored
                w.remove_suffix(1);
            result = Utf8FromWide(w);
        }
        break;
    }
    ::RegCloseKey(key);
    return result;
}

std::string WriteRegistryValue(HKEY root, std::string_view subKey, std::string_view name,
                               const TRegistryValue& value)
{
    HKEY key = nullptr;
    LSTATUS status = ::RegCreateKeyExW(root, WideFromUtf8(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return ErrorText(status);
    const std::wstring wname = WideFromUtf8(name);
    if (const auto* number = std::get_if<std::uint32_t>(&value)) {
        const DWORD v = *number;
        status = ::RegSetValueExW(key, wname.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    } else {
        const std::wstring text = WideFromUtf8(std::get<std::string>(value));
        // The size is in bytes and must include the terminator: "ab" is stored as (2 + 1) * 2 = 6
        // bytes.
        status = ::RegSetValueExW(key, wname.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                  DWORD((text.size() + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string() : ErrorText(status);
}

bool DeleteRegistryValue(HKEY root, std::string_view subKey, std::string_view name)
{
    HKEY key = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root, WideFromUtf8(subKey).c_str(), 0, KEY_SET_VALUE, &key);
    // Without the key there can be no value in it, so this counts as deleted.
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status != ERROR_SUCCESS)
        return false;
    status = ::RegDeleteValueW(key, WideFromUtf8(name).c_str());
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace huebench
