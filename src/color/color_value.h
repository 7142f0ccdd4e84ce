#pragma once
#include "imaging/color32.h"

#include <cstdint>

namespace huebench {

// $00BBGGRR: red in the low byte. A set top bit marks a desktop system color reference.
using BgrColor = std::uint32_t;

// The desktop's color for a system color index, as a BgrColor. The GUI installs one that asks the
// desktop; until then (and in the CLI and tests) a fixed table of common defaults answers.
using SystemColorProvider = BgrColor (*)(std::uint8_t index);
// nullptr restores the built-in table. Returns the provider that was installed before.
SystemColorProvider SetSystemColorProvider(SystemColorProvider provider);
BgrColor DefaultSystemColor(std::uint8_t index);

// Resolves a system color reference (top bit set) through the provider first.
TColor32 ToColor32(BgrColor c);
BgrColor ToBgrColor(TColor32 c);

constexpr std::uint8_t RedOf(BgrColor c)
{
    return std::uint8_t(c);
}
constexpr std::uint8_t GreenOf(BgrColor c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t BlueOf(BgrColor c)
{
    return std::uint8_t(c >> 16);
}
constexpr BgrColor MakeBgrColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return BgrColor(r) | (BgrColor(g) << 8) | (BgrColor(b) << 16);
}

struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// H in degrees 0-359, S and V in percent 0-100.
struct THsv {
    std::uint16_t H = 0;
    std::uint8_t S = 0, V = 0;
    friend bool operator==(const THsv&, const THsv&) = default;
};

// Each part 0-1; H is a fraction of a full turn.
struct THsl {
    float H = 0, S = 0, L = 0;
};

// The shown numbers come straight out of these, so every rounding is to nearest with halves to even
// and the intermediate precisions are fixed; a round trip through HSV is not lossless.
THsv RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b);
TRgb HsvToRgb(std::uint16_t h, std::uint8_t s, std::uint8_t v);
THsl RgbToHsl(TColor32 c);
TColor32 HslToRgb(float h, float s, float l);

}  // namespace huebench
