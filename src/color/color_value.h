#pragma once
#include <cstdint>

namespace huebench {

// $00BBGGRR: red in the low byte. A set top bit marks a desktop system color reference.
using BgrColor = std::uint32_t;
// $AARRGGBB: the pixel of every bitmap.
using TColor32 = std::uint32_t;

TColor32 ToColor32(BgrColor c);
BgrColor ToBgrColor(TColor32 c);
constexpr TColor32 MakeColor32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}

}  // namespace huebench
