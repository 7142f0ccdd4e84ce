#include "codecs/fmt_bmp.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

// The 4 x 2 saturated colors of the 16-bit fixtures.
std::vector<TColor32> Saturated()
{
    return {MakeColor32(255, 0, 0),     MakeColor32(0, 255, 0),  MakeColor32(0, 0, 255),
            MakeColor32(255, 255, 255), MakeColor32(0, 0, 0),    MakeColor32(255, 255, 0),
            MakeColor32(0, 255, 255),   MakeColor32(255, 0, 255)};
}

// The run-length fixtures: skipped pixels are transparent, the long run is cut at the row's end.
std::vector<TColor32> RleExpected(bool alternating)
{
    const auto p = PatternRgb();
    const TColor32 t = 0;
    return {t,    t,    p[2],  p[3], p[5], alternating ? p[6] : p[5], p[5], alternating ? p[6] : p[5],
            p[8], p[9], p[10], t};
}

TEST(Bmp, DecodesTheVariantsOtherProgramsWrite)
{
    struct Case {
        const char* file;
        int w, h;
        TPixelFormat format;
        std::vector<TColor32> pixels;
    };
    const Case cases[] = {
        // 16 bits: every channel expands to the full range.
        {"bmp_rgb555.bmp", 4, 2, TPixelFormat::Rgb, Saturated()},
        {"bmp_rgb565_palette.bmp", 4, 2, TPixelFormat::Rgb, Saturated()},
        {"bmp_rgb565_v2.bmp", 4, 2, TPixelFormat::Rgb, Saturated()},
        // Bit fields wider than 8 bits.
        {"bmp_rgb101010_v4.bmp", kW, kH, TPixelFormat::Rgb, PatternRgb()},
        {"bmp_rgb111110.bmp", kW, kH, TPixelFormat::Rgb, PatternRgb()},
        {"bmp_rgba_v3.bmp", kW, kH, TPixelFormat::Rgba, PatternRgba()},
        // OS/2 headers: a short 3-byte palette, 4-byte entries with a gap, the 64-byte header.
        {"bmp_os2v1_shortpal.bmp", kW, kH, TPixelFormat::Indexed, PatternRgb()},
        {"bmp_os2v2_16.bmp", kW, kH, TPixelFormat::Indexed, PatternRgb()},
        {"bmp_os2v2_64.bmp", kW, kH, TPixelFormat::Rgb, PatternRgb()},
        {"bmp_rle8_delta.bmp", kW, kH, TPixelFormat::Rgba, RleExpected(false)},
        {"bmp_rle4_delta.bmp", kW, kH, TPixelFormat::Rgba, RleExpected(true)},
        // Packed DIBs without the file header.
        {"dib_pal8.dib", kW, kH, TPixelFormat::Indexed, PatternRgb()},
        {"dib_bitfields32.dib", kW, kH, TPixelFormat::Rgb, PatternRgb()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto data = ReadFixture(c.file);
        EXPECT_TRUE(SniffBmp(data));
        TImageRecord rec;
        ASSERT_TRUE(DecodeBmp(data, rec));
        EXPECT_EQ(rec.Width, c.w);
        EXPECT_EQ(rec.Height, c.h);
        EXPECT_EQ(rec.Format, c.format);
        EXPECT_TRUE(PixelsNear(rec.Pixels, c.pixels));
        if (c.format == TPixelFormat::Indexed) {
            // The colour table ends where the pixels start (the OS/2 2.x file has a gap after it).
            ASSERT_GE(rec.Palette.size(), 12u);
            EXPECT_TRUE(PixelsNear({rec.Palette.begin(), rec.Palette.begin() + 12}, PatternRgb()));
        }
    }
}

TEST(Bmp, OtherFilesAreNotTakenForHeaderlessBitmaps)
{
    for (const char* name :
         {"tga_rgb24.tga", "pcx_mono1.pcx", "pam_gray16.pam", "psd_rgb8.psd", "hdr_rgb_flat.hdr"})
        EXPECT_FALSE(SniffBmp(ReadFixture(name))) << name;
}

}  // namespace
}  // namespace huebench::test
