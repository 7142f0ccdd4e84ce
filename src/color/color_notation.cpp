#include "color/color_notation.h"

#include <cmath>
#include <cstdio>

namespace huebench {

THslNumbers HslNumbersOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const THsl hsl = RgbToHsl(MakeColor32(r, g, b, 255));
    THslNumbers n;
    n.H = std::uint16_t(std::lrint(hsl.H * (long double)360.0f));
    n.S = std::uint8_t(std::lrint(hsl.S * (long double)100.0f));
    n.L = std::uint8_t(std::lrint(hsl.L * (long double)100.0f));
    return n;
}

std::array<std::string, kNotationCount> FormatColorNotations(BgrColor color, std::string_view alphaText,
                                                             bool upperCase)
{
    const unsigned r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const THslNumbers hsl = HslNumbersOf(r, g, b);
    const std::string alpha(alphaText);
    char buf[64];
    std::array<std::string, kNotationCount> out;

    std::snprintf(buf, sizeof buf, "#%.2X%.2X%.2X", r, g, b);
    out[HexNotation] = buf;
    if (!upperCase)
        for (char& c : out[HexNotation])
            if (c >= 'A' && c <= 'F')
                c = char(c - 'A' + 'a');

    std::snprintf(buf, sizeof buf, "rgb(%u, %u, %u)", r, g, b);
    out[RgbNotation] = buf;
    std::snprintf(buf, sizeof buf, "rgba(%u, %u, %u, ", r, g, b);
    out[RgbaNotation] = buf + alpha + ")";
    std::snprintf(buf, sizeof buf, "hsl(%u, %u%%, %u%%)", unsigned(hsl.H), unsigned(hsl.S), unsigned(hsl.L));
    out[HslNotation] = buf;
    std::snprintf(buf, sizeof buf, "hsla(%u, %u%%, %u%%, ", unsigned(hsl.H), unsigned(hsl.S),
                  unsigned(hsl.L));
    out[HslaNotation] = buf + alpha + ")";
    std::snprintf(buf, sizeof buf, "$%.2X%.2X%.2X", b, g, r);
    out[BgrHexNotation] = buf;
    return out;
}

}  // namespace huebench
