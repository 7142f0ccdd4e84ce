/*
 * Checks the conversions between packed colors, RGB bytes, HSV in whole degrees and percent, and
 * HSL as floats. The HSV tests run tables of pairs through one function and compare exactly; both
 * directions share HsvCase but need separate tables, because rounding makes them differ. The
 * system color test swaps a provider that the conversions look up on each reference, and has to
 * put the old one back. The HSL tests end with a round trip over sampled colors.
 */
#include "color/color_value.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace huebench;

TEST(ColorValue, BgrAndColor32SwapRedAndBlue)
{
    EXPECT_EQ(ToColor32(0x00FF0000u), 0xFF0000FFu);
    EXPECT_EQ(ToBgrColor(0xFF0000FFu), 0x00FF0000u);
    EXPECT_EQ(ToBgrColor(ToColor32(0x00123456u)), 0x00123456u);
    EXPECT_EQ(MakeColor32(1, 2, 3, 4), 0x04010203u);
    EXPECT_EQ(MakeColor32(1, 2, 3), 0xFF010203u);
}

// The three bytes of each answer differ, so a missing swap of red and blue shows: 0x123456 has to
// leave ToColor32 as 0xFF563412.
BgrColor TestProvider(std::uint8_t index)
{
    return index == 15 ? 0x00123456u : 0x00ABCDEFu;
}

TEST(ColorValue, SystemColorReferencesGoThroughTheReplaceableProvider)
{
    // Button face (index 15) from the built-in table, then from an installed provider.
    EXPECT_EQ(ToColor32(0x8000000Fu), ToColor32(DefaultSystemColor(15)));
    EXPECT_EQ(DefaultSystemColor(200), 0u);
    const SystemColorProvider before = SetSystemColorProvider(TestProvider);
    EXPECT_EQ(ToColor32(0x8000000Fu), 0xFF563412u);
    EXPECT_EQ(ToColor32(0x80000005u), 0xFFEFCDABu);
    // Other high bits are not references: the low three bytes count.
    EXPECT_EQ(ToColor32(0x20000000u), 0xFF000000u);
    // The installed provider outlives this test, so the previous one goes back in. The checks
    // above are EXPECT, not ASSERT, which lets a failed one still reach this line.
    SetSystemColorProvider(before);
    EXPECT_EQ(ToColor32(0x8000000Fu), ToColor32(DefaultSystemColor(15)));
}

struct HsvCase {
    TRgb rgb;
    THsv hsv;
};

TEST(ColorValue, RgbToHsvRoundsHalvesToEvenAndWrapsHue)
{
    // For 237, 128, 181 the spread is 109: hue is 360 + 60 x (128 - 181) / 109 = 330.8, so 331;
    // saturation is 109 / 237, so 46; value is 237 / 255, so 93.
    const HsvCase cases[] = {
        {{237, 128, 181}, {331, 46, 93}}, {{18, 52, 86}, {210, 79, 34}},
        {{0, 0, 0}, {0, 0, 0}},           {{255, 255, 255}, {0, 0, 100}},
        {{128, 128, 128}, {0, 0, 50}},    {{255, 0, 1}, {0, 100, 100}},  // 359.76 is reported as 0, never 360
        {{255, 0, 0}, {0, 100, 100}},     {{0, 255, 0}, {120, 100, 100}},
        {{0, 0, 255}, {240, 100, 100}},   {{255, 0, 255}, {300, 100, 100}},  // max = B decides before max = R
        {{10, 20, 30}, {210, 67, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rgb.R) << "," << int(c.rgb.G) << "," << int(c.rgb.B));
        EXPECT_EQ(RgbToHsv(c.rgb.R, c.rgb.G, c.rgb.B), c.hsv);
    }
}

TEST(ColorValue, HsvToRgbIsNotAlwaysTheInverse)
{
    // Value 34 means 0.34 x 255 = 86.7, so the largest channel comes back as 87. At hue 359 blue
    // is a sixtieth of 255, 4.25, so 4.
    const HsvCase cases[] = {
        {{237, 128, 181}, {331, 46, 93}}, {{18, 52, 87}, {210, 79, 34}},  // 18, 52, 86 went in: blue comes
                                                                          // back one higher
        {{255, 0, 0}, {0, 100, 100}},     {{0, 0, 255}, {240, 100, 100}}, {{128, 128, 128}, {0, 0, 50}},
        {{128, 128, 128}, {123, 0, 50}},  // S = 0 is gray whatever the hue
        {{255, 255, 255}, {359, 0, 100}}, {{0, 0, 0}, {200, 100, 0}},     {{255, 0, 4}, {359, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hsv.H << "," << int(c.hsv.S) << "," << int(c.hsv.V));
        EXPECT_EQ(HsvToRgb(c.hsv.H, c.hsv.S, c.hsv.V), c.rgb);
    }
}

TEST(ColorValue, RgbToHslGivesFractionsOfATurn)
{
    THsl blue = RgbToHsl(MakeColor32(0, 0, 255));
    EXPECT_FLOAT_EQ(blue.H * 360, 240);
    EXPECT_FLOAT_EQ(blue.S, 1);
    EXPECT_FLOAT_EQ(blue.L, 0.5f);

    THsl nearRed = RgbToHsl(MakeColor32(255, 0, 1));
    // The hue is not rounded to whole degrees: 360 - 60 / 255 = 359.76 survives here, where
    // RgbToHsv gives 0.
    EXPECT_NEAR(nearRed.H * 360.0, 359.76, 0.005);

    THsl gray = RgbToHsl(MakeColor32(128, 128, 128, 0));  // alpha is ignored
    EXPECT_EQ(gray.H, 0);
    EXPECT_EQ(gray.S, 0);
    EXPECT_FLOAT_EQ(gray.L, 128 / 255.0f);
}

TEST(ColorValue, HslToRgbWrapsAnyHue)
{
    EXPECT_EQ(HslToRgb(0, 0, 0.5f), 0xFF808080u);  // 127.5 rounds to even 128
    EXPECT_EQ(HslToRgb(-30 / 360.0f, 0.6f, 0.4f), HslToRgb(330 / 360.0f, 0.6f, 0.4f));
    EXPECT_EQ(HslToRgb(480 / 360.0f, 1, 0.5f), 0xFF00FF00u);
    EXPECT_EQ(HslToRgb(240 / 360.0f, 1, 0.5f), 0xFF0000FFu);
    EXPECT_EQ(HslToRgb(0, 1, 1), 0xFFFFFFFFu);
    // Back and forth through HSL keeps every channel of a sample of colors.
    for (unsigned v = 0; v < 0x1000000u; v += 0x010305u) {
        // The step adds 1 to red, 3 to green and 5 to blue, so some 250 samples vary every
        // channel. Alpha is set because HslToRgb returns opaque colors.
        const TColor32 c = 0xFF000000u | v;
        const THsl hsl = RgbToHsl(c);
        EXPECT_EQ(HslToRgb(hsl.H, hsl.S, hsl.L), c) << std::hex << c;
    }
}
