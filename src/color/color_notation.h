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
    // Written as browsers serialise them, with the alpha the alpha text gives.
    HexAlphaNotation = 6,   // #RRGGBBAA
    HwbNotation = 7,        // hwb(h w% b%)
    LabNotation = 8,        // lab(L a b)
    LchNotation = 9,        // lch(L C h)
    OklabNotation = 10,     // oklab(L a b)
    OklchNotation = 11,     // oklch(L C h)
    DisplayP3Notation = 12  // color(display-p3 r g b)
};
// The classic six, and all of them.
inline constexpr int kNotationCount = 6;
inline constexpr int kAllNotationCount = 13;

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
// The six and then the seven of today's style sheets, in id order. `upperCase` affects ids 0 and 6.
std::array<std::string, kAllNotationCount> FormatAllNotations(BgrColor color, std::string_view alphaText,
                                                              bool upperCase);

// The alpha an alpha text gives, as a byte: a number 0-1 or a percentage, "." as the separator
// (".5", "5.", "50%"), limited to 0-1; any other text is opaque.
std::uint8_t AlphaTextToByte(std::string_view alphaText);
// A byte alpha as browsers write it: two decimals when they give the byte back, else three.
std::string FormatAlpha(std::uint8_t alpha);
// A number with at most `places` decimals, without trailing zeros ("0.5", "29.23", "0").
std::string FormatDecimal(double v, int places);

}  // namespace huebench
