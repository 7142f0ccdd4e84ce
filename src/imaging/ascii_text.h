#pragma once
// Letter case of ASCII only: format masks, kernel and color names, INI keys and command-line
// switches compare this way, so a locale's own case rules (a Turkish dotless i) never change what
// matches. Bytes outside A-Z, UTF-8 included, are left as they are.
#include <string>
#include <string_view>

namespace huebench {

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

}  // namespace huebench
