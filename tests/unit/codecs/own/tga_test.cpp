/*
 * Checks the TGA sniffer, decoder and encoder against pixel patterns known in advance. Stored
 * fixtures are decoded and compared with those patterns, and a bitmap built from the alpha pattern
 * is encoded and read back, once by the project's own decoder and once by ImageMagick when it is
 * installed. The remaining tests damage good fixture bytes in memory and expect a refusal.
 */
#include "codecs/fmt_tga.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

// Channels are listed as 5-bit levels because a 15-bit file can hold no finer ones.
std::vector<TColor32> Rgb15Pattern()
{
    // Widens 0..31 to 0..255 by repeating the top three bits at the bottom, so both ends are
    // exact: 31 gives 248 | 7 = 255, 0 stays 0, and 16 gives 128 | 4 = 132.
    auto c5 = [](int x) { return std::uint8_t((x << 3) | (x >> 2)); };
    const int v[12][3] = {{31, 0, 0},  {0, 31, 0},  {0, 0, 31}, {31, 31, 31}, {0, 0, 0},   {16, 16, 16},
                          {31, 31, 0}, {0, 31, 31}, {1, 2, 3},  {25, 12, 6},  {11, 0, 20}, {3, 7, 11}};
    std::vector<TColor32> out;
    for (auto& p : v)
        out.push_back(MakeColor32(c5(p[0]), c5(p[1]), c5(p[2])));
    return out;
}

TEST(Tga, DecodesEveryVariantToKnownPixels)
{
    const TDecodeCase cases[] = {
        {"tga_rgb24.tga", TPixelFormat::Rgb, PatternRgb()},
        {"tga_rgba32_rle.tga", TPixelFormat::Rgba, PatternRgba()},
        {"tga_gray8.tga", TPixelFormat::Gray, PatternGray(false)},
        {"tga_palette8_rle.tga", TPixelFormat::Indexed, PatternRgb()},
        {"tga_rgba32_topleft.tga", TPixelFormat::Rgba, PatternRgba()},
        {"tga_rgb24_righttoleft.tga", TPixelFormat::Rgb, PatternRgb()},
        {"tga_grayalpha16.tga", TPixelFormat::GrayAlpha, PatternGray(true)},
        {"tga_rgb15_topleft.tga", TPixelFormat::Rgb, Rgb15Pattern()},
        // The fourth byte is zero everywhere and no alpha bits are declared: opaque.
        {"tga_rgb32_zeroalpha.tga", TPixelFormat::Rgb, PatternRgb()},
        // The extension area declares the alpha bytes undefined.
        {"tga_rgba32_ext_undefined.tga", TPixelFormat::Rgb, PatternRgb()},
        {"tga_palette_alpha_first2.tga", TPixelFormat::Indexed, PatternRgba()},
    };
    for (const auto& c : cases)
        ExpectDecodes(c, SniffTga, DecodeTga);
}

TEST(Tga, PaletteHoldsTheDeclaredEntriesWithAlpha)
{
    TImageRecord rec;
    ASSERT_TRUE(DecodeTga(ReadFixture("tga_palette_alpha_first2.tga"), rec));
    EXPECT_TRUE(PixelsNear(rec.Palette, PatternRgba()));
}

TEST(Tga, RoundTripsOpaqueAndAlpha)
{
    for (bool withAlpha : {false, true}) {
        auto src = BitmapOf(PatternRgba());
        auto bytes = EncodeTga(src, withAlpha);
        ASSERT_FALSE(bytes.empty());
        // The 18-byte header and unpacked pixels account for the whole size, which leaves no room
        // for an ID field or a footer.
        EXPECT_EQ(bytes.size(), 18u + kW * kH * (withAlpha ? 4u : 3u));
        TImageRecord rec;
        ASSERT_TRUE(DecodeTga(bytes, rec));
        EXPECT_EQ(rec.Format, withAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
        // Without alpha the source's alpha bytes are dropped, so the opaque pattern is expected
        // back.
        EXPECT_TRUE(PixelsNear(rec.Pixels, withAlpha ? PatternRgba() : PatternRgb()));
    }
}

TEST(Tga, ImageMagickReadsOurOutputWithTheSamePixels)
{
    if (!ImageMagickAvailable())
        GTEST_SKIP() << "ImageMagick is not installed";
    for (bool withAlpha : {false, true}) {
        auto bytes = EncodeTga(BitmapOf(PatternRgba()), withAlpha);
        EXPECT_TRUE(PixelsNear(ReadWithImageMagick(bytes, "tga"), withAlpha ? PatternRgba() : PatternRgb()))
            << withAlpha;
    }
}

TEST(Tga, RejectsWhatIsNotASaneTga)
{
    auto good = ReadFixture("tga_rgba32_rle.tga");
    TImageRecord rec;
    // Every truncation fails cleanly.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodeTga(std::span(good).first(n), rec)) << n;

    struct TPatch {
        std::size_t Offset;
        std::uint8_t Value;
        const char* Why;
    };
    const TPatch patches[] = {
        {1, 2, "color map type"},      {2, 4, "image type"},  {16, 12, "pixel depth"},
        {17, 0xC8, "interleave bits"}, {12, 0, "zero width"},
    };
    for (const auto& p : patches) {
        auto bad = good;
        bad[p.Offset] = p.Value;
        // The width is a 16-bit field in bytes 12 and 13, so both have to be cleared to make it
        // zero.
        if (p.Offset == 12)
            bad[13] = 0;
        EXPECT_FALSE(SniffTga(bad)) << p.Why;
        EXPECT_FALSE(DecodeTga(bad, rec)) << p.Why;
    }
    // Text and other formats' headers are not TGA.
    const std::string text = "P7\nWIDTH 4\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\n";
    EXPECT_FALSE(SniffTga(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

TEST(Tga, RejectsAPaletteIndexOutsideTheMap)
{
    auto data = ReadFixture("tga_palette_alpha_first2.tga");
    // Relies on the fixture's last byte being a pixel index.
    data.back() = 1;  // below the map's first index
    TImageRecord rec;
    EXPECT_FALSE(DecodeTga(data, rec));
}

}  // namespace
}  // namespace huebench::test
