// Files as other programs write them that the first fixtures do not cover
// (tests/data/make-wild-own-fixtures): each opens with the pattern it holds.
#include "codecs/fmt_bmp.h"
#include "codecs/fmt_dds.h"
#include "codecs/fmt_hdr.h"
#include "codecs/fmt_psd.h"
#include "codecs/fmt_tga.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

std::vector<TColor32> Saturated(int w, int h)
{
    std::vector<TColor32> v;
    for (int i = 0; i < w * h; ++i)
        v.push_back(MakeColor32(i & 4 ? 255 : 0, i & 2 ? 255 : 0, i & 1 ? 255 : 0));
    return v;
}

TEST(Wild, BmpVariantsOtherProgramsWrite)
{
    // 24-bit pixels behind an oversized colour table; OS/2 24-bit run-length; a file header
    // whose pixel offset points into the colour table.
    for (const char* name : {"bmp_rgb24_bigtable.bmp", "bmp_os2_rle24.bmp", "bmp_offset_in_palette.bmp"}) {
        TImageRecord rec;
        ASSERT_TRUE(DecodeBmp(ReadFixture(name), rec)) << name;
        EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb())) << name;
        EXPECT_NE(rec.Format, TPixelFormat::Rgba) << name;
    }
    // 2 bits a pixel: the pattern's first four colours, shifted by one each row.
    TImageRecord rec;
    ASSERT_TRUE(DecodeBmp(ReadFixture("bmp_pal2.bmp"), rec));
    EXPECT_EQ(rec.Format, TPixelFormat::Indexed);
    std::vector<TColor32> want;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            want.push_back(PatternRgb()[std::size_t((x + y) % 4)]);
    EXPECT_TRUE(PixelsNear(rec.Pixels, want));
    // The OS/2 file whose short palette the offset alone tells still reads as before.
    ASSERT_TRUE(DecodeBmp(ReadFixture("bmp_os2v1_shortpal.bmp"), rec));
    EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb()));
}

TEST(Wild, ColorMappedTgaIgnoresTheAttributeBitOf16BitEntries)
{
    TImageRecord rec;
    ASSERT_TRUE(DecodeTga(ReadFixture("tga_cmap16_attribute.tga"), rec));
    ASSERT_EQ(rec.Width, 4);
    ASSERT_EQ(rec.Height, 2);
    EXPECT_TRUE(PixelsNear(rec.Pixels, Saturated(4, 2)));
    EXPECT_FALSE(rec.Format == TPixelFormat::Rgba);
}

TEST(Wild, HdrInEveryAxisOrderOpensUpright)
{
    for (const char* axes : {"mYpX", "mYmX", "pYpX", "pYmX", "pXmY", "pXpY", "mXmY", "mXpY"}) {
        TImageRecord rec;
        ASSERT_TRUE(DecodeHdr(ReadFixture(std::string("hdr_axes_") + axes + ".hdr"), rec)) << axes;
        ASSERT_EQ(rec.Width, kW) << axes;
        ASSERT_EQ(rec.Height, kH) << axes;
        EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb(), 1)) << axes;
    }
}

TEST(Wild, DdsBc5SignedShowsMinusOneToOneAsZeroTo255)
{
    for (const char* name : {"dds_bc5_snorm_dx10.dds", "dds_bc5_snorm_fourcc.dds"}) {
        TImageRecord rec;
        ASSERT_TRUE(DecodeDds(ReadFixture(name), rec)) << name;
        ASSERT_EQ(rec.Pixels.size(), 16u);
        // Red steps 127, -127, 91, 54 of the ramp; green -127.
        const std::vector<TColor32> row = {MakeColor32(255, 0, 0), MakeColor32(0, 0, 0),
                                           MakeColor32(219, 0, 0), MakeColor32(182, 0, 0)};
        std::vector<TColor32> want;
        for (int y = 0; y < 4; ++y)
            want.insert(want.end(), row.begin(), row.end());
        EXPECT_TRUE(PixelsNear(rec.Pixels, want)) << name;
    }
}

TEST(Wild, PsdGrayAlpha16LabMultichannelAndFloat)
{
    TImageRecord rec;
    // The layer count that makes the extra channel transparency in the layer info, or in an
    // "Lr16" block without a length of its own.
    for (const char* name : {"psd_grayalpha16.psd", "psd_grayalpha16_lr16.psd"}) {
        ASSERT_TRUE(DecodePsd(ReadFixture(name), rec)) << name;
        EXPECT_EQ(rec.Format, TPixelFormat::GrayAlpha) << name;
        EXPECT_TRUE(PixelsNear(rec.Pixels, PatternGray(true))) << name;
    }

    for (const char* name : {"psd_lab8.psd", "psd_lab16.psd"}) {
        ASSERT_TRUE(DecodePsd(ReadFixture(name), rec)) << name;
        EXPECT_EQ(rec.Format, TPixelFormat::Rgb) << name;
        // 8-bit Lab holds a and b in whole steps, which the sRGB curve's steep start turns into
        // up to 10 levels in a channel near zero (pure green's red); 16-bit comes back exact.
        EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb(), name == std::string("psd_lab8.psd") ? 10 : 0))
            << name;
    }

    ASSERT_TRUE(DecodePsd(ReadFixture("psd_multichannel4.psd"), rec));
    EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb()));

    // Linear floats shown through the sRGB curve; white's red of 4.0 clamps; alpha as stored.
    ASSERT_TRUE(DecodePsd(ReadFixture("psd_rgba32f.psd"), rec));
    EXPECT_EQ(rec.Format, TPixelFormat::Rgba);
    std::vector<TColor32> want = PatternRgb();
    const auto gray = PatternGray(true);
    for (std::size_t i = 0; i < want.size(); ++i)
        want[i] = (want[i] & 0x00FFFFFFu) | (gray[i] & 0xFF000000u);
    EXPECT_TRUE(PixelsNear(rec.Pixels, want, 1));
}

}  // namespace
}  // namespace huebench::test
