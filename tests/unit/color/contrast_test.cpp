#include "color/contrast.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

constexpr TColor32 Rgb(std::uint32_t rgb, std::uint8_t alpha = 255)
{
    return (TColor32(alpha) << 24) | rgb;
}

}  // namespace

TEST(Contrast, WcagRatiosAndVerdicts)
{
    const struct {
        TColor32 Text, Background;
        const char* Ratio;
        bool AaNormal, AaLarge, AaaNormal, AaaLarge;
    } cases[] = {
        {Rgb(0x000000), Rgb(0xFFFFFF), "21.00:1", true, true, true, true},
        {Rgb(0xFFFFFF), Rgb(0xFFFFFF), "1.00:1", false, false, false, false},
        {Rgb(0x767676), Rgb(0xFFFFFF), "4.54:1", true, true, false, true},  // the lightest gray passing AA
        {Rgb(0x777777), Rgb(0xFFFFFF), "4.47:1", false, true, false, false},
        {Rgb(0xFFFFFF), Rgb(0x777777), "4.47:1", false, true, false, false},  // the order does not matter
        {Rgb(0xFF0000), Rgb(0xFFFFFF), "3.99:1", false, true, false, false},  // 3.998: cut, not rounded
        {Rgb(0x595959), Rgb(0xFFFFFF), "7.00:1", true, true, true, true},
        {Rgb(0x0000FF), Rgb(0x000000), "2.44:1", false, false, false, false},
    };
    for (const auto& c : cases) {
        const TContrast r = ContrastOf(c.Text, c.Background);
        EXPECT_EQ(FormatContrastRatio(r.Ratio), c.Ratio) << std::hex << c.Text;
        EXPECT_EQ(r.AaNormal, c.AaNormal) << std::hex << c.Text;
        EXPECT_EQ(r.AaLarge, c.AaLarge) << std::hex << c.Text;
        EXPECT_EQ(r.AaaNormal, c.AaaNormal) << std::hex << c.Text;
        EXPECT_EQ(r.AaaLarge, c.AaaLarge) << std::hex << c.Text;
    }
}

TEST(Contrast, TranslucentColorsAreComposedFirst)
{
    // Black at alpha 128 over white is the gray #7F7F7F: 255 x (1 - 128/255) = 127.
    const double halfGray = ContrastOf(Rgb(0x000000, 128), Rgb(0xFFFFFF)).Ratio;
    EXPECT_NEAR(halfGray, ContrastOf(Rgb(0x7F7F7F), Rgb(0xFFFFFF)).Ratio, 1e-9);
    // A fully transparent text vanishes into its background.
    EXPECT_DOUBLE_EQ(ContrastOf(Rgb(0x000000, 0), Rgb(0x336699)).Ratio, 1.0);
    // A translucent background lies over white first: half-transparent black is that gray too.
    EXPECT_NEAR(ContrastOf(Rgb(0xFFFFFF), Rgb(0x000000, 128)).Ratio, halfGray, 1e-9);
    EXPECT_DOUBLE_EQ(ContrastOf(Rgb(0x000000), Rgb(0x000000, 0)).Ratio, 21.0);
}

TEST(Contrast, RatioText)
{
    EXPECT_EQ(FormatContrastRatio(4.5), "4.50:1");
    EXPECT_EQ(FormatContrastRatio(4.4999), "4.49:1");
    EXPECT_EQ(FormatContrastRatio(4.4999999999999), "4.50:1");  // 4.5 that binary cannot hold
    EXPECT_EQ(FormatContrastRatio(12.3456), "12.34:1");
}
