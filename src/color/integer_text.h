#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace huebench {

// The platform's integer syntax, used by typed numbers and by the last fallback of color text: an
// optional sign, then decimal digits, or a hexadecimal number after "$", "x" or "0x", octal after "&",
// binary after "%". Decimal must fit a signed 32-bit value; the other bases may use all 32 bits
// ("$FFFFFFFF" is -1). No spaces anywhere; anything else gives nothing.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

}  // namespace huebench
