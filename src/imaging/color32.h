#pragma once
// The pixel of every bitmap and the helpers that take it apart and build it. The color module
// builds on these; nothing here knows about color notations or system colors.
#include <cstdint>

namespace huebench {

// $AARRGGBB: alpha in the high byte, blue in the low byte.
using TColor32 = std::uint32_t;

constexpr TColor32 MakeColor32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr std::uint8_t AlphaComponent(TColor32 c)
{
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t RedComponent(TColor32 c)
{
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t GreenComponent(TColor32 c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t BlueComponent(TColor32 c)
{
    return std::uint8_t(c);
}
constexpr TColor32 SetAlpha(TColor32 c, std::uint8_t a)
{
    return (c & 0x00FFFFFFu) | (TColor32(a) << 24);
}

}  // namespace huebench
