#pragma once
// The color spaces of today's style sheets and their conversions, in double precision, with the
// published matrices: sRGB and linear sRGB, display-p3, a98-rgb, prophoto-rgb, rec2020, XYZ (D50 and
// D65, Bradford adaptation between them), CIE Lab/LCH (D50) and OKLab/OKLCH. Pure functions.
#include <array>

namespace huebench {

// Three coordinates in the order the space names them (r g b, x y z, L a b, L C h...). sRGB-like
// spaces hold 0-1 for in-gamut colors; Lab L is 0-100, OKLab L 0-1; hues are degrees.
using TTriple = std::array<double, 3>;

enum class TColorSpace {
    Srgb,
    SrgbLinear,
    DisplayP3,
    A98Rgb,
    ProPhotoRgb,
    Rec2020,
    XyzD50,
    XyzD65,
    Lab,
    Lch,
    Oklab,
    Oklch,
};

// Any space to XYZ relative to D65 and back.
TTriple ToXyzD65(TColorSpace space, const TTriple& c);
TTriple FromXyzD65(TColorSpace space, const TTriple& xyz);
inline TTriple ConvertColor(TColorSpace from, TColorSpace to, const TTriple& c)
{
    return from == to ? c : FromXyzD65(to, ToXyzD65(from, c));
}

// The sRGB transfer curve, extended to negative values by symmetry.
double SrgbToLinear(double v);
double LinearToSrgb(double v);

// Hue in degrees (any), saturation and lightness in percent; gives sRGB 0-1.
TTriple HslToSrgb(double h, double s, double l);
// Hue in degrees, whiteness and blackness in percent; a sum of 100 or more gives a gray.
TTriple HwbToSrgb(double h, double w, double b);
// sRGB 0-1 to hue (degrees 0-360, 0 for grays), whiteness and blackness in percent.
TTriple SrgbToHwb(const TTriple& rgb);

// Euclidean distance in OKLab.
double DeltaEOK(const TTriple& oklab1, const TTriple& oklab2);

// True when each sRGB coordinate lies within [-tolerance, 1 + tolerance].
bool InSrgbGamut(const TTriple& rgb, double tolerance = 0);

// A color of any space made displayable in sRGB by the CSS gamut-mapping algorithm: OKLCH chroma
// reduced by binary search until clipping changes the color by less than a just noticeable
// difference (deltaEOK 0.02), then clipped. Gives sRGB 0-1.
TTriple GamutMapToSrgb(TColorSpace space, const TTriple& c);

}  // namespace huebench
