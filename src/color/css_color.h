#pragma once
// Colors as today's style sheets write them: #RGB, #RGBA, #RRGGBB, #RRGGBBAA, the named colors with
// rebeccapurple and transparent, rgb()/rgba()/hsl()/hsla() in the comma and the space syntax with
// "/ alpha" and none, hwb(), lab(), lch(), oklab(), oklch() and color() in the predefined spaces,
// bare or as the value of one declaration ("color: #ff0000;"). Colors outside sRGB are gamut mapped.
#include "color/color_spaces.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace huebench {

// How the color was written; it decides which notation a read text selects.
enum class TCssForm : std::uint8_t { Hex, HexAlpha, Named, Rgb, Hsl, Hwb, Lab, Lch, Oklab, Oklch, ColorFunction };

// Why a text is not a color.
enum class TCssError : std::uint8_t {
    None,
    Empty,
    NotAColor,           // no color starts the text
    UnknownName,         // an unknown keyword
    BadHex,              // "#" without 3, 4, 6 or 8 hexadecimal digits
    UnknownFunction,     // a function that makes no color
    MissingParenthesis,  // the function is not closed
    ValueCount,          // not three values and an optional alpha
    BadValue,            // a value of the wrong kind or unit for its place
    Separators,          // commas where only spaces may go, or mixed with spaces
    UnknownColorSpace,   // color() with a space it does not know
    NotFixed,            // currentcolor and the system colors depend on where they are used
    Unsupported,         // calc(), var(), relative colors and other computed values
    TrailingText,        // something follows the color
};
inline constexpr int kCssErrorCount = int(TCssError::TrailingText) + 1;

struct TCssColor {
    // sRGB after gamut mapping (0-1) and as bytes; alpha 0-1 and as a byte.
    TTriple Srgb{};
    double Alpha = 1;
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
    TCssForm Form = TCssForm::Hex;
    TColorSpace Space = TColorSpace::Srgb;  // the space of color()
    bool OutOfGamut = false;                // had to be mapped into sRGB
    std::string_view Value;                 // the color's own text (a declaration's value)
};

struct TCssRead {
    std::optional<TCssColor> Color;
    TCssError Error = TCssError::None;  // set when there is no color
};

// Reads the whole text (characters of code 32 or less around it ignored) as one color.
TCssRead ReadCssColor(std::string_view text);

// Why a text is not a color, in English: the page's hint and the command line say this.
const char* CssErrorText(TCssError error);

// A 0-1 value as a byte: to nearest, halves up, as browsers round.
std::uint8_t UnitToByte(double v);

}  // namespace huebench
