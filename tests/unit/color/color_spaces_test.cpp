#include "color/color_spaces.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

constexpr TColorSpace kSpaces[] = {TColorSpace::Srgb,   TColorSpace::SrgbLinear,  TColorSpace::DisplayP3,
                                   TColorSpace::A98Rgb, TColorSpace::ProPhotoRgb, TColorSpace::Rec2020,
                                   TColorSpace::XyzD50, TColorSpace::XyzD65,      TColorSpace::Lab,
                                   TColorSpace::Lch,    TColorSpace::Oklab,       TColorSpace::Oklch};

void ExpectNear(const TTriple& got, const TTriple& want, double tolerance, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " coordinate " << i;
}

}  // namespace

TEST(ColorSpaces, EverySpaceConvertsThereAndBack)
{
    // A mismatched pair of matrices or transfer curves shows as a color that does not come back (the
    // published matrices are inverses to about 1e-7).
    const TTriple colors[] = {{0.2, 0.5, 0.8}, {1, 0, 0}, {0.02, 0.01, 0.03}, {0.9, 0.9, 0.1}, {1.1, -0.05, 0.4}};
    for (TColorSpace space : kSpaces)
        for (const TTriple& c : colors) {
            const TTriple there = ConvertColor(TColorSpace::Srgb, space, c);
            ExpectNear(ConvertColor(space, TColorSpace::Srgb, there), c, 2e-6, "round trip");
        }
}

TEST(ColorSpaces, PublishedCoordinatesOfRedGreenAndWhite)
{
    // sRGB red and green as the CSS color specification and its tests give them in each space.
    const TTriple red{1, 0, 0}, green{0, 128 / 255.0, 0}, white{1, 1, 1};
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Oklch, red), {0.62796, 0.25768, 29.2339}, 1e-4, "oklch");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Oklab, red), {0.62796, 0.22486, 0.12585}, 1e-4, "oklab");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Lab, red), {54.2905, 80.8049, 69.891}, 2e-3, "lab");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Lab, green), {46.2775, -47.5621, 48.5837}, 1e-2, "lab");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::DisplayP3, red), {0.91749, 0.20029, 0.13856}, 1e-4, "p3");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::XyzD65, white), {0.95046, 1, 1.08906}, 1e-4, "xyz-d65");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::XyzD50, white), {0.96422, 1, 0.82521}, 2e-4, "xyz-d50");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Lab, white), {100, 0, 0}, 1e-3, "lab white");
    ExpectNear(ConvertColor(TColorSpace::Srgb, TColorSpace::Oklab, white), {1, 0, 0}, 1e-4, "oklab white");
}

TEST(ColorSpaces, HslAndHwb)
{
    ExpectNear(HslToSrgb(240, 100, 50), {0, 0, 1}, 1e-12, "blue");
    ExpectNear(HslToSrgb(-120, 100, 50), {0, 0, 1}, 1e-12, "hue wraps");
    ExpectNear(HslToSrgb(77, 0, 30), {0.3, 0.3, 0.3}, 1e-12, "gray");
    ExpectNear(HwbToSrgb(0, 0, 0), {1, 0, 0}, 1e-12, "red");
    ExpectNear(HwbToSrgb(200, 80, 40), {2 / 3.0, 2 / 3.0, 2 / 3.0}, 1e-12, "whiteness and blackness beyond 100%");
    ExpectNear(SrgbToHwb({1, 0.5, 0.25}), {20, 25, 0}, 1e-12, "to hwb");
    ExpectNear(SrgbToHwb({0.4, 0.4, 0.4}), {0, 40, 60}, 1e-12, "gray to hwb");
}

TEST(ColorSpaces, GamutMappingKeepsSrgbColorsAndBringsOthersIn)
{
    const TTriple inside{0.3, 0.6, 0.9};
    ExpectNear(GamutMapToSrgb(TColorSpace::Srgb, inside), inside, 1e-12, "in gamut");
    // Lightness at or beyond the ends gives white and black, whatever the chroma.
    ExpectNear(GamutMapToSrgb(TColorSpace::Oklch, {1.2, 0.3, 40}), {1, 1, 1}, 0, "white");
    ExpectNear(GamutMapToSrgb(TColorSpace::Oklch, {0, 0.3, 40}), {0, 0, 0}, 0, "black");

    // Out of gamut: the result lies in sRGB and keeps the lightness and hue it can (chroma goes).
    const TTriple outside[] = {{0.7, 0.35, 150}, {0.9, 0.37, 100}, {0.4, 0.4, 270}, {0.55, 0.3, 20}};
    for (const TTriple& lch : outside) {
        const TTriple mapped = GamutMapToSrgb(TColorSpace::Oklch, lch);
        EXPECT_TRUE(InSrgbGamut(mapped));
        const TTriple back = ConvertColor(TColorSpace::Srgb, TColorSpace::Oklch, mapped);
        EXPECT_NEAR(back[0], lch[0], 0.03);
        EXPECT_NEAR(back[2], lch[2], 5);
        EXPECT_LT(back[1], lch[1]);
    }
}
