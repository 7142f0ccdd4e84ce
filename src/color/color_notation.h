#pragma once
#include "color/color_value.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace huebench {

// Notation ids: what the color box items carry and what is remembered; lookups go by id.
enum TColorNotation : std::uint8_t {
    HexNotation = 0,     // #RRGGBB
    RgbNotation = 1,     // rgb(r, g, b)
    RgbaNotation = 2,    // rgba(r, g, b, alpha)
    HslNotation = 3,     // hsl(h, s%, l%)
    HslaNotation = 4,    // hsla(h, s%, l%, alpha)
    BgrHexNotation = 5,  // $BBGGRR
};
inline constexpr int kNotationCount = 6;

// The integer hue (0-360: just below a full turn rounds up to 360), saturation and lightness shown
// in the hsl texts.
struct THslNumbers {
    std::uint16_t H = 0;
    std::uint8_t S = 0, L = 0;
};
THslNumbers HslNumbersOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The six texts of the color box in id order, for the low three bytes of `color` (a system color
// reference is not resolved). The alpha text is inserted as held; `upperCase` only affects id 0.
std::array<std::string, kNotationCount> FormatColorNotations(BgrColor color, std::string_view alphaText,
                                                             bool upperCase);

}  // namespace huebench
