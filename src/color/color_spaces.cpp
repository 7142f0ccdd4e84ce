/*
 * Converts colors between spaces by way of one hub, XYZ relative to D65. ToXyzD65 undoes a space's
 * polar form or transfer curve and then applies its matrix, and FromXyzD65 runs the same steps
 * backwards, so a new space needs a case in both and no pairwise code. Spaces defined on D50 take
 * an extra matrix step between the two whites. GamutMapToSrgb builds on these conversions, while
 * the HSL and HWB functions work on sRGB coordinates directly. Nothing here keeps state between
 * calls.
 */
#include "color/color_spaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace huebench {

namespace {

using TMatrix = std::array<TTriple, 3>;

// Treats v as a column vector, so in nested calls the innermost matrix is applied first.
TTriple Multiply(const TMatrix& m, const TTriple& v)
{
    TTriple out{};
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

// sRGB primaries with the D65 white, as exact fractions.
constexpr TMatrix kLinearSrgbToXyz{{
    {506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
    {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
    {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270},
}};
// The inverse of kLinearSrgbToXyz. The two have to change together, or a color would not come back
// from a round trip.
constexpr TMatrix kXyzToLinearSrgb{{
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667},
}};

// The middle row adds up to 1, so that white (1, 1, 1) gets a Y of 1. The same holds for the other
// matrices from linear RGB to XYZ.
constexpr TMatrix kLinearP3ToXyz{{
    {0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
    {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
    {0.0, 0.04511338185890264, 1.043944368900976},
}};
constexpr TMatrix kXyzToLinearP3{{
    {2.493496911941425, -0.9313836179191239, -0.40271078445071684},
    {-0.8294889695615747, 1.7626640603183463, 0.023624685841943577},
    {0.03584583024378447, -0.07617238926804182, 0.9568845240076872},
}};

constexpr TMatrix kLinearA98ToXyz{{
    {0.5766690429101305, 0.1855582379065463, 0.1882286462349947},
    {0.29734497525053605, 0.6273635662554661, 0.07529145849399788},
    {0.02703136138641234, 0.07068885253582723, 0.9913375368376388},
}};
constexpr TMatrix kXyzToLinearA98{{
    {2.0415879038107465, -0.5650069742788596, -0.34473135077832956},
    {-0.9692436362808795, 1.8759675015077202, 0.04155505740717557},
    {0.013444280632031142, -0.11836239223101838, 1.0151749943912054},
}};

// ProPhoto is defined on D50.
constexpr TMatrix kLinearProPhotoToXyzD50{{
    {0.7977604896723027, 0.13518583717574031, 0.0313493495815248},
    {0.2880711282292934, 0.7118432178101014, 0.00008565396060525902},
    {0.0, 0.0, 0.8251046025104601},
}};
// Expects XYZ relative to D50, so D65 values have to pass through kD65ToD50 first.
constexpr TMatrix kXyzD50ToLinearProPhoto{{
    {1.3457989731028281, -0.25558010007997534, -0.05110628506753401},
    {-0.5446224939028347, 1.5082327413132781, 0.02053603239147973},
    {0.0, 0.0, 1.2119675456389454},
}};

constexpr TMatrix kLinearRec2020ToXyz{{
    {0.6369580483012914, 0.14461690358620832, 0.1688809751641721},
    {0.2627002120112671, 0.6779980715188708, 0.05930171646986196},
    {0.0, 0.028072693049087428, 1.060985057710791},
}};
constexpr TMatrix kXyzToLinearRec2020{{
    {1.7166511879712674, -0.35567078377639233, -0.25336628137365974},
    {-0.6666843518324892, 1.6164812366349395, 0.01576854581391113},
    {0.017639857445310783, -0.042770613257808524, 0.9421031212354738},
}};

// Bradford chromatic adaptation between the two whites.
constexpr TMatrix kD65ToD50{{
    {1.0479298208405488, 0.022946793341019088, -0.05019222954313557},
    {0.029627815688159344, 0.990434484573249, -0.01707382502938514},
    {-0.009243058152591178, 0.015055144896577895, 0.7518742899580008},
}};
constexpr TMatrix kD50ToD65{{
    {0.9554734527042182, -0.023098536874261423, 0.0632593086610217},
    {-0.028369706963208136, 1.0099954580058226, 0.021041398966943008},
    {0.012314001688319899, -0.020507696433477912, 1.3303659366080753},
}};

// The white's chromaticity x = 0.3457, y = 0.3585 scaled to Y = 1: X = x / y, about 0.964, and Z =
// (1 - x - y) / y, about 0.825.
constexpr TTriple kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// OKLab takes two matrices with a cube root between them. This first one expects XYZ relative to
// D65, so no white adaptation is needed on the way.
constexpr TMatrix kXyzToLms{{
    {0.8190224432164319, 0.3619062562801221, -0.12887378261216414},
    {0.0329836671980271, 0.9292868468965546, 0.03614466816999844},
    {0.048177199566046255, 0.26423952494422764, 0.6335478258136937},
}};
constexpr TMatrix kLmsToOklab{{
    {0.2104542553, 0.7936177850, -0.0040720468},
    {1.9779984951, -2.4285922050, 0.4505937099},
    {0.0259040371, 0.7827717662, -0.8086757660},
}};
constexpr TMatrix kLmsToXyz{{
    {1.2268798733741557, -0.5578149965554813, 0.28139105017721583},
    {-0.04057576262431372, 1.1122868293970594, -0.07171106666151701},
    {-0.07637294974672142, -0.4214933239627914, 1.5869240244272418},
}};
// The inverse of kLmsToOklab, as kLmsToXyz is of kXyzToLms. On the way back this one comes first,
// then the cubes, then kLmsToXyz.
constexpr TMatrix kOklabToLms{{
    {0.99999999845051981432, 0.39633779217376785678, 0.21580375806075880339},
    {1.0000000088817607767, -0.1055613423236563494, -0.063854174771705903402},
    {1.0000000546724109177, -0.089484182094965759684, -1.2914855378640917399},
}};

template <typename F>
TTriple Each(const TTriple& c, F f)
{
    return {f(c[0]), f(c[1]), f(c[2])};
}

// Transfer curves, each extended to negative values by symmetry.
double Signed(double v, double magnitude)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the curves raise the
    // absolute value and get the sign back here.
    return v < 0 ? -magnitude : magnitude;
}

double A98ToLinear(double v)
{
    return Signed(v, std::pow(std::abs(v), 563.0 / 256));
}
double LinearToA98(double v)
{
    return Signed(v, std::pow(std::abs(v), 256.0 / 563));
}

double ProPhotoToLinear(double v)
{
    const double a = std::abs(v);
    // The linear piece keeps the sign by itself. Both pieces meet at 1/32: divided by 16 it is
    // 1/512, and 1/32 to the power 1.8 is 1/512 too, which is the threshold of LinearToProPhoto.
    return a <= 16.0 / 512 ? v / 16 : Signed(v, std::pow(a, 1.8));
}
double LinearToProPhoto(double v)
{
    const double a = std::abs(v);
    return a >= 1.0 / 512 ? Signed(v, std::pow(a, 1 / 1.8)) : 16 * v;
}

constexpr double kRec2020Alpha = 1.09929682680944;
constexpr double kRec2020Beta = 0.018053968510807;
double Rec2020ToLinear(double v)
{
    const double a = std::abs(v);
    // kRec2020Beta is a limit on linear light, so the encoded value is compared with 4.5 times it,
    // about 0.0812.
    return a < kRec2020Beta * 4.5 ? v / 4.5 : Signed(v, std::pow((a + kRec2020Alpha - 1) / kRec2020Alpha, 1 / 0.45));
}
double LinearToRec2020(double v)
{
    const double a = std::abs(v);
    return a > kRec2020Beta ? Signed(v, kRec2020Alpha * std::pow(a, 0.45) - (kRec2020Alpha - 1)) : 4.5 * v;
}

// Epsilon is (6/29) cubed and kappa is (29/3) cubed. Their product is 8, the L at which the linear
// and the cube root pieces meet.
constexpr double kLabEpsilon = 216.0 / 24389;
constexpr double kLabKappa = 24389.0 / 27;

TTriple XyzD50ToLab(const TTriple& xyz)
{
    TTriple f{};
    for (int i = 0; i < 3; ++i) {
        const double v = xyz[i] / kD50White[i];
        // The linear piece also takes zero and negative values. At the threshold both pieces give
        // 6/29, so there is no jump.
        f[i] = v > kLabEpsilon ? std::cbrt(v) : (kLabKappa * v + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

TTriple LabToXyzD50(const TTriple& lab)
{
    // Solves the formulas of XyzD50ToLab backwards: L alone gives f1, then a and b give the other
    // two as offsets from it. For L = 50, f1 is 66 / 116, about 0.569, and its cube gives Y of
    // about 0.184.
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const TTriple xyz{
        f0 * f0 * f0 > kLabEpsilon ? f0 * f0 * f0 : (116 * f0 - 16) / kLabKappa,
        lab[0] > kLabKappa * kLabEpsilon ? f1 * f1 * f1 : lab[0] / kLabKappa,
        f2 * f2 * f2 > kLabEpsilon ? f2 * f2 * f2 : (116 * f2 - 16) / kLabKappa,
    };
    return {xyz[0] * kD50White[0], xyz[1] * kD50White[1], xyz[2] * kD50White[2]};
}

TTriple ToPolar(const TTriple& c)
{
    // atan2 answers from -180 to 180 degrees, so negative angles are moved up a turn: a = 0, b =
    // -10 gives -90 and then 270.
    double hue = std::atan2(c[2], c[1]) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    return {c[0], std::hypot(c[1], c[2]), hue};
}

TTriple FromPolar(const TTriple& c)
{
    // The hue needs no reduction to 0-360 first, because sine and cosine repeat with each turn.
    const double h = c[2] * std::numbers::pi / 180;
    return {c[0], c[1] * std::cos(h), c[1] * std::sin(h)};
}

TTriple XyzToOklab(const TTriple& xyz)
{
    // Colors outside the gamut can make these values negative. std::cbrt keeps their sign, where
    // std::pow with 1/3 would give NaN.
    return Multiply(kLmsToOklab, Each(Multiply(kXyzToLms, xyz), [](double v) { return std::cbrt(v); }));
}

TTriple OklabToXyz(const TTriple& lab)
{
    return Multiply(kLmsToXyz, Each(Multiply(kOklabToLms, lab), [](double v) { return v * v * v; }));
}

// Finds the 60 degree sector from the largest coordinate and the place in it from the other two.
// The exact comparisons work because mx is a copy of one of the coordinates. Example: (1, 0, 0.5)
// gives -0.5 + 6 = 5.5, hence 330 degrees.
double Hue(const TTriple& rgb)
{
    const double mx = std::max({rgb[0], rgb[1], rgb[2]});
    const double mn = std::min({rgb[0], rgb[1], rgb[2]});
    const double d = mx - mn;
    // A gray has no hue, and going on would divide by zero.
    if (d == 0)
        return 0;
    double h;
    if (mx == rgb[0])
        h = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0);
    else if (mx == rgb[1])
        h = (rgb[2] - rgb[0]) / d + 2;
    else
        h = (rgb[0] - rgb[1]) / d + 4;
    return h * 60;
}

}  // namespace

double SrgbToLinear(double v)
{
    const double a = std::abs(v);
    // The linear piece near zero carries the sign itself; only the power piece needs Signed. An
    // input of 0.5 gives about 0.214.
    return a <= 0.04045 ? v / 12.92 : Signed(v, std::pow((a + 0.055) / 1.055, 2.4));
}

double LinearToSrgb(double v)
{
    const double a = std::abs(v);
    return a > 0.0031308 ? Signed(v, 1.055 * std::pow(a, 1 / 2.4) - 0.055) : 12.92 * v;
}

TTriple ToXyzD65(TColorSpace space, const TTriple& c)
{
    switch (space) {
    case TColorSpace::Srgb:
        return Multiply(kLinearSrgbToXyz, Each(c, SrgbToLinear));
    case TColorSpace::SrgbLinear:
        return Multiply(kLinearSrgbToXyz, c);
    case TColorSpace::DisplayP3:
        // Display P3 shares the sRGB transfer curve and differs only in its primaries, hence
        // SrgbToLinear here and LinearToSrgb on the way back.
        return Multiply(kLinearP3ToXyz, Each(c, SrgbToLinear));
    case TColorSpace::A98Rgb:
        return Multiply(kLinearA98ToXyz, Each(c, A98ToLinear));
    case TColorSpace::ProPhotoRgb:
        return Multiply(kD50ToD65, Multiply(kLinearProPhotoToXyzD50, Each(c, ProPhotoToLinear)));
    case TColorSpace::Rec2020:
        return Multiply(kLinearRec2020ToXyz, Each(c, Rec2020ToLinear));
    case TColorSpace::XyzD50:
        return Multiply(kD50ToD65, c);
    case TColorSpace::XyzD65:
        return c;
    case TColorSpace::Lab:
        return Multiply(kD50ToD65, LabToXyzD50(c));
    case TColorSpace::Lch:
        return Multiply(kD50ToD65, LabToXyzD50(FromPolar(c)));
    case TColorSpace::Oklab:
        return OklabToXyz(c);
    case TColorSpace::Oklch:
        return OklabToXyz(FromPolar(c));
    }
    // Each enumerator returns above, so only a value from outside the enumeration gets here, and
    // it is handed back unconverted.
    return c;
}

TTriple FromXyzD65(TColorSpace space, const TTriple& xyz)
{
    switch (space) {
    case TColorSpace::Srgb:
        return Each(Multiply(kXyzToLinearSrgb, xyz), LinearToSrgb);
    case TColorSpace::SrgbLinear:
        return Multiply(kXyzToLinearSrgb, xyz);
    case TColorSpace::DisplayP3:
        return Each(Multiply(kXyzToLinearP3, xyz), LinearToSrgb);
    case TColorSpace::A98Rgb:
        return Each(Multiply(kXyzToLinearA98, xyz), LinearToA98);
    case TColorSpace::ProPhotoRgb:
        // The white is adapted before the ProPhoto matrix, the mirror image of the order in
        // ToXyzD65.
        return Each(Multiply(kXyzD50ToLinearProPhoto, Multiply(kD65ToD50, xyz)), LinearToProPhoto);
    case TColorSpace::Rec2020:
        return Each(Multiply(kXyzToLinearRec2020, xyz), LinearToRec2020);
    case TColorSpace::XyzD50:
        return Multiply(kD65ToD50, xyz);
    case TColorSpace::XyzD65:
        return xyz;
    case TColorSpace::Lab:
        return XyzD50ToLab(Multiply(kD65ToD50, xyz));
    case TColorSpace::Lch:
        return ToPolar(XyzD50ToLab(Multiply(kD65ToD50, xyz)));
    case TColorSpace::Oklab:
        return XyzToOklab(xyz);
    case TColorSpace::Oklch:
        return ToPolar(XyzToOklab(xyz));
    }
    return xyz;
}

TTriple HslToSrgb(double h, double s, double l)
{
    // fmod keeps the sign of its first argument, so a hue of -30 stays -30 until a turn is added
    // to make it 330.
    h = std::fmod(h, 360);
    if (h < 0)
        h += 360;
    s /= 100;
    l /= 100;
    // One formula serves all three channels, each with its own offset on a circle of 12 steps. For
    // hue 0, s 1 and l 0.5, a is 0.5: n = 0 gives 0.5 + 0.5 = 1, and n = 8 and n = 4 give 0.5 -
    // 0.5 = 0, which is red. Saturation is not limited here, so one above 100 percent can give
    // coordinates outside 0-1.
    auto f = [&](double n) {
        const double k = std::fmod(n + h / 30, 12);
        const double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

TTriple HwbToSrgb(double h, double w, double b)
{
    w /= 100;
    b /= 100;
    // When white and black leave no room for the hue, their proportion decides the gray: 60 and 90
    // percent give 0.6 / 1.5 = 0.4.
    if (w + b >= 1) {
        const double gray = w / (w + b);
        return {gray, gray, gray};
    }
    // Squeezes the pure hue into the range from w to 1 - b. With w = 0.2 and b = 0.3, a channel of
    // 0 becomes 0.2 and one of 1 becomes 0.7.
    return Each(HslToSrgb(h, 100, 50), [&](double v) { return v * (1 - w - b) + w; });
}

TTriple SrgbToHwb(const TTriple& rgb)
{
    const double mx = std::max({rgb[0], rgb[1], rgb[2]});
    const double mn = std::min({rgb[0], rgb[1], rgb[2]});
    return {Hue(rgb), mn * 100, (1 - mx) * 100};
}

double DeltaEOK(const TTriple& a, const TTriple& b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

bool InSrgbGamut(const TTriple& rgb, double tolerance)
{
    // A NaN fails both comparisons, so it counts as out of gamut.
    return std::all_of(rgb.begin(), rgb.end(),
                       [&](double v) { return v >= -tolerance && v <= 1 + tolerance; });
}

TTriple GamutMapToSrgb(TColorSpace space, const TTriple& c)
{
    constexpr double kJnd = 0.02;
    // Serves two purposes below: the width of the chroma interval at which the search ends, and
    // how near to kJnd a distance must come to be accepted at once.
    constexpr double kEpsilon = 0.0001;
    auto clip = [](const TTriple& rgb) { return Each(rgb, [](double v) { return std::clamp(v, 0.0, 1.0); }); };

    const TTriple origin = ConvertColor(space, TColorSpace::Oklch, c);
    // Tested first because a NaN would fall through both lightness tests below.
    if (!std::all_of(origin.begin(), origin.end(), [](double v) { return std::isfinite(v); }))
        return {0, 0, 0};
    // At either end of the lightness range the result is plain white or black, whatever the
    // chroma.
    if (origin[0] >= 1)
        return {1, 1, 1};
    if (origin[0] <= 0)
        return {0, 0, 0};
    // Converted straight from the original space rather than from origin, so a color already in
    // gamut is not altered by a detour through OKLCH.
    const TTriple srgb = ConvertColor(space, TColorSpace::Srgb, c);
    if (InSrgbGamut(srgb))
        return srgb;

    TTriple current = origin;
    // Reads current by reference, so current[1] must hold the chroma being tried before each call.
    auto distance = [&](const TTriple& clipped) {
        return DeltaEOK(ConvertColor(TColorSpace::Srgb, TColorSpace::Oklab, clipped),
                        ConvertColor(TColorSpace::Oklch, TColorSpace::Oklab, current));
    };
    TTriple clipped = clip(ConvertColor(TColorSpace::Oklch, TColorSpace::Srgb, current));
    // If clipping alone is already unnoticeable, the chroma is not reduced at all.
    if (distance(clipped) < kJnd)
        return clipped;

    double low = 0, high = origin[1];
    // True while low is known to be displayable without clipping. Once low has moved to a chroma
    // that needed clipping, the gamut test is skipped and only the distance steers the search.
    bool lowInGamut = true;
    // The interval halves on each pass, so it ends: from a chroma of 0.4 it takes at most 12
    // passes to get under 0.0001.
    while (high - low > kEpsilon) {
        const double chroma = (low + high) / 2;
        current[1] = chroma;
        const TTriple rgb = ConvertColor(TColorSpace::Oklch, TColorSpace::Srgb, current);
        if (lowInGamut && InSrgbGamut(rgb)) {
            // Leaves clipped alone, so it still holds the last candidate that was outside the
            // gamut. That is the value returned after the loop.
            low = chroma;
            continue;
        }
        clipped = clip(rgb);
        const double e = distance(clipped);
        if (e < kJnd) {
            if (kJnd - e < kEpsilon)
                return clipped;
            lowInGamut = false;
            low = chroma;
        } else {
            high = chroma;
        }
    }
    return clipped;
}

}  // namespace huebench
