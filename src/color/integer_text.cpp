/*
 * Parses an integer in one pass: sign, base prefix, then digits gathered in 64 bits and checked
 * against a limit after each one. The sign is applied last, on unsigned bits.
 */
#include "color/integer_text.h"

namespace huebench {

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any base, so the caller's single comparison rejects foreign characters as well
    // as digits too high for the base.
    return 99;
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) {
        base = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && s[0] == '&') {
        base = 8;
        s.remove_prefix(1);
    } else if (!s.empty() && s[0] == '%') {
        base = 2;
        s.remove_prefix(1);
    }
    // Catches empty text, a bare sign and a bare prefix such as "$".
    if (s.empty())
        return std::nullopt;
    // Decimal allows one more in the negative direction; the other bases take the full 32 bits.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (char c : s) {
        const int d = DigitValue(c);
        if (d >= int(base))
            return std::nullopt;
        value = value * base + unsigned(d);
        // Checking at every digit keeps the value within 32 bits before the next multiplication,
        // so 64 bits cannot overflow.
        if (value > limit)
            return std::nullopt;
    }
    std::uint32_t bits = std::uint32_t(value);
    // Unsigned negation wraps: "-2147483648" keeps the bits 0x80000000, and "-$FFFFFFFF" gives 1.
    if (negative)
        bits = 0u - bits;
    return std::int32_t(bits);
}

}  // namespace huebench
