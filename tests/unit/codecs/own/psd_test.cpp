/*
 * PSD decoding is tested on fixtures of several color modes, and encoding by reading the output
 * back with both DecodePsd and ImageMagick. Transparency needs care: a merged image may hold
 * colors blended with white, and undoing that loses precision as alpha falls, so those tests use
 * NearThroughWhiteMatte instead of a fixed tolerance. Encoder tests use the small patterns and a
 * wider image of runs and noise. The last test expects shortened and patched files to be refused.
 */
#include "codecs/fmt_psd.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

// Colors that went through composition over white and back: exact when opaque, lost when fully
// transparent, otherwise within the rounding the composition magnifies by 255 / alpha.
::testing::AssertionResult NearThroughWhiteMatte(const std::vector<TColor32>& actual,
                                                 const std::vector<TColor32>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << " != " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Alpha is taken from the expected pixel, so a wrongly decoded alpha cannot widen its own
        // tolerance.
        const int a = int(expected[i] >> 24);
        // This is half a step times 255 / a, rounded, plus one: alpha 128 allows 2, alpha 64
        // allows 3 and alpha 16 allows 9. Alpha 0 accepts any color and is tested before the
        // division.
        const int tolerance = a == 255 ? 0 : a == 0 ? 255 : (255 + a) / (2 * a) + 1;
        for (int s = 0; s < 32; s += 8) {
            int d = int((actual[i] >> s) & 255) - int((expected[i] >> s) & 255);
            // Blending changes only the colors, so alpha, at shift 24, must match exactly.
            if (std::abs(d) > (s == 24 ? 0 : tolerance))
                return ::testing::AssertionFailure()
                       << "pixel " << i << ": " << std::hex << actual[i] << " != " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Psd, DecodesTheMergedImageOfEveryModeToKnownPixels)
{
    std::vector<TColor32> checker;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            checker.push_back((x + y) % 2 ? MakeColor32(0, 0, 0) : MakeColor32(255, 255, 255));
    auto transparentSix = PatternRgb();
    // The pixel stays yellow and only its alpha goes, so the decoder has to keep the palette color
    // of the transparent index.
    transparentSix[6] &= 0x00FFFFFFu;
    const TDecodeCase cases[] = {
        {"psd_rgba8.psd", TPixelFormat::Rgba, PatternRgba(), 0},  // from its one layer
        {"psd_rgb8.psd", TPixelFormat::Rgb, PatternRgb(), 0},
        {"psd_cmyk8.psd", TPixelFormat::Cmyk, PatternRgb(), 1},  // through 8-bit CMYK and back
        {"psd_indexed8.psd", TPixelFormat::Indexed, PatternRgb(), 0},
        {"psd_gray16_rle.psd", TPixelFormat::Gray, PatternGray(false), 0},
        {"psd_bitmap1.psd", TPixelFormat::Gray, checker, 0},
        // An extra channel without a layer section calling it transparency is a saved selection.
        {"psd_rgb_extra_channel.psd", TPixelFormat::Rgb, PatternRgb(), 0},
        {"psd_indexed_transparent.psd", TPixelFormat::Indexed, transparentSix, 0},
    };
    for (const auto& c : cases)
        ExpectDecodes(c, SniffPsd, DecodePsd);
}

TEST(Psd, TakesTheWhiteMatteOutOfATransparentMergedImage)
{
    const struct {
        const char* File;
        TPixelFormat Format;
        std::vector<TColor32> Pixels;
    } cases[] = {
        {"psd_rgba16_matted.psd", TPixelFormat::Rgba, PatternRgba()},
        {"psd_grayalpha8_matted.psd", TPixelFormat::GrayAlpha, PatternGray(true)},
    };
    // ExpectDecodes is not used because it allows one tolerance for a whole image, while here it
    // depends on each pixel's alpha.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TImageRecord rec;
        ASSERT_TRUE(DecodePsd(ReadFixture(c.File), rec));
        EXPECT_EQ(rec.Format, c.Format);
        EXPECT_TRUE(NearThroughWhiteMatte(rec.Pixels, c.Pixels));
    }
}

TEST(Psd, KeepsStraightColorsThatNoWhiteMatteCouldHaveMade)
{
    TImageRecord rec;
    ASSERT_TRUE(DecodePsd(ReadFixture("psd_rgba8_straight.psd"), rec));
    EXPECT_EQ(rec.Format, TPixelFormat::Rgba);
    // Pixel 7 shows why these colors must stay as stored: at alpha 64, blending with white leaves
    // every channel at 191 or more, yet its red is 0.
    EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgba()));
}

TEST(Psd, PaletteCarriesTheTransparentIndex)
{
    TImageRecord rec;
    ASSERT_TRUE(DecodePsd(ReadFixture("psd_indexed_transparent.psd"), rec));
    // An ASSERT, as the lines below index the palette and must not run on a shorter one.
    ASSERT_EQ(rec.Palette.size(), 256u);
    EXPECT_EQ(rec.Palette[6] >> 24, 0u);
    EXPECT_EQ(rec.Palette[5] >> 24, 255u);
}

// A larger image with runs and noise so that PackBits meets both kinds of packets.
TBitmap32 RunsAndNoise(bool alpha)
{
    // PackBits packets cover at most 128 bytes, so the run of 150 equal pixels at the left of each
    // row needs more than one.
    TBitmap32 b(300, 5);
    std::uint32_t seed = 12345;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // Unsigned arithmetic wraps, so the fixed seed gives the same noise on each run. The
            // shift below drops the lowest bits, which repeat soonest in such a generator.
            seed = seed * 1103515245u + 12345u;
            TColor32 c = x < 150 ? MakeColor32(10, 200, 30, 255) : (seed >> 8) | 0xFF000000u;
            // Alpha climbs from 0 in column 0 to 255 in column 299, with 127 at column 150, so
            // each row covers the whole range.
            if (alpha)
                c = (c & 0x00FFFFFFu) | (TColor32(x * 255 / 299) << 24);
            b.SetPixel(x, y, c);
        }
    return b;
}

TEST(Psd, RoundTripsOpaqueAndAlpha)
{
    for (bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        for (const auto& src :
             {BitmapOf(withAlpha ? PatternRgba() : PatternRgb()), RunsAndNoise(withAlpha)}) {
            auto bytes = EncodePsd(src, withAlpha);
            TImageRecord rec;
            ASSERT_TRUE(DecodePsd(bytes, rec));
            EXPECT_EQ(rec.Format, withAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
            // The match is exact even in column 0 of the wide image, where alpha is 0, so hidden
            // colors have to survive the round trip.
            EXPECT_TRUE(PixelsNear(rec.Pixels, PixelsOf(src)));
        }
    }
}

TEST(Psd, OpaqueOutputIgnoresTheAlphaBytes)
{
    // The source has four pixels with alpha below 255; they must come back opaque with their
    // colors unchanged, not blended with a background.
    auto bytes = EncodePsd(BitmapOf(PatternRgba()), false);
    TImageRecord rec;
    ASSERT_TRUE(DecodePsd(bytes, rec));
    EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb()));
}

TEST(Psd, ImageMagickReadsOurOutputWithTheSamePixels)
{
    if (!ImageMagickAvailable())
        GTEST_SKIP() << "ImageMagick is not installed";
    for (bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        auto src = RunsAndNoise(withAlpha);
        // Without alpha the source is opaque throughout, which leaves no tolerance at all.
        EXPECT_TRUE(
            NearThroughWhiteMatte(ReadWithImageMagick(EncodePsd(src, withAlpha), "psd"), PixelsOf(src)));
        // This source keeps its partial alpha in both passes, so the opaque pass expects
        // PatternRgb.
        EXPECT_TRUE(
            NearThroughWhiteMatte(ReadWithImageMagick(EncodePsd(BitmapOf(PatternRgba()), withAlpha), "psd"),
                                  withAlpha ? PatternRgba() : PatternRgb()));
    }
}

TEST(Psd, RejectsTruncatedAndUnsupportedFiles)
{
    TImageRecord rec;
    for (const char* name :
         {"psd_rgba8.psd", "psd_gray16_rle.psd", "psd_indexed_transparent.psd", "psd_rgba16_matted.psd"}) {
        auto good = ReadFixture(name);
        for (std::size_t n = 0; n < good.size(); ++n)
            EXPECT_FALSE(DecodePsd(std::span(good).first(n), rec)) << name << " " << n;
    }
    struct TPatch {
        std::size_t Offset;
        std::uint8_t Value;
        const char* Why;
    };
    // The header fields are 16-bit and big-endian, so each patch sets the low byte: version at 5,
    // channel count at 13, depth at 23 and color mode at 25. The fixture is RGB, so two channels
    // are one too few.
    const TPatch patches[] = {
        {5, 2, "large document format"},
        {13, 0, "no channels"},
        {23, 24, "24-bit depth"},
        {25, 10, "no such mode"},
        {13, 2, "fewer channels than the mode needs"},
    };
    for (const auto& p : patches) {
        auto bad = ReadFixture("psd_rgb8.psd");
        bad[p.Offset] = p.Value;
        EXPECT_FALSE(DecodePsd(bad, rec)) << p.Why;
    }
}

}  // namespace
}  // namespace huebench::test
