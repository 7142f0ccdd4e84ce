#pragma once
// The WCAG 2 contrast ratio between a text color and its background.
#include "imaging/color32.h"

#include <string>

namespace huebench {

struct TContrast {
    double Ratio = 1;  // 1 to 21
    bool AaNormal = false, AaLarge = false, AaaNormal = false, AaaLarge = false;
};

// The relative luminance of an sRGB color given as 0-1 coordinates.
double RelativeLuminance(double r, double g, double b);

// The contrast of `text` on `background` (alpha in the high byte of each). As a browser draws them,
// a translucent background is first composed over white and a translucent text over the result.
TContrast ContrastOf(TColor32 text, TColor32 background);

// "4.54:1": two decimals, cut rather than rounded so that a ratio shown as 4.50 always passes 4.5.
std::string FormatContrastRatio(double ratio);

}  // namespace huebench
