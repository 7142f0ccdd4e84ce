/*
 * JNG images are decoded and compared twice, since color has been through JPEG while alpha may be
 * stored losslessly. The first comparison allows the JPEG error on all four channels; the second
 * looks at alpha alone with a tolerance chosen per file. The rejection test cuts files short at
 * each length and patches single bytes of a good one.
 */
#include "codecs/fmt_jng.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

// The color goes through JPEG (quality 100, no chroma subsampling): a few steps of error.
constexpr int kJpegTolerance = 6;

std::vector<TColor32> WithAlphaOf(std::vector<TColor32> colors, const std::vector<TColor32>& alphaSource,
                                  int alphaShift)
{
    for (std::size_t i = 0; i < colors.size(); ++i) {
        unsigned a = alphaSource[i] >> 24;
        // With a shift of 4, alpha 200 becomes 12 and then 204, while 255 becomes 15 and returns
        // to 255. A shift of 0 leaves alpha as it is.
        if (alphaShift)
            a = (a >> alphaShift) * 17;  // 4-bit samples scaled back to 8 bits
        colors[i] = (colors[i] & 0x00FFFFFFu) | (TColor32(a) << 24);
    }
    return colors;
}

std::vector<TColor32> AlphaOnly(std::vector<TColor32> v)
{
    // With the colors zeroed on both sides, a PixelsNear tolerance applies to alpha alone.
    for (auto& c : v)
        c &= 0xFF000000u;
    return v;
}

TEST(Jng, DecodesTheJpegImageAndEitherKindOfAlpha)
{
    struct TCase {
        const char* File;
        TPixelFormat Format;
        std::vector<TColor32> Pixels;
        // Zero where the alpha samples are lossless; the file with JPEG-coded alpha gets the JPEG
        // tolerance here too.
        int AlphaTolerance;
    };
    const TCase cases[] = {
        {"jng_rgba_idat8.jng", TPixelFormat::Rgba, PatternRgba(), 0},
        {"jng_gray.jng", TPixelFormat::Gray, PatternGray(false), 0},
        {"jng_rgba_jdaa.jng", TPixelFormat::Rgba, PatternRgba(), kJpegTolerance},
        {"jng_rgba_idat4_filtered.jng", TPixelFormat::Rgba, WithAlphaOf(PatternRgb(), PatternRgba(), 4), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        auto data = ReadFixture(c.File);
        EXPECT_TRUE(SniffJng(data));
        TImageRecord rec;
        ASSERT_TRUE(DecodeJng(data, rec));
        EXPECT_EQ(rec.Width, kW);
        EXPECT_EQ(rec.Height, kH);
        EXPECT_EQ(rec.Format, c.Format);
        EXPECT_TRUE(PixelsNear(rec.Pixels, c.Pixels, kJpegTolerance));
        // The check above would let a lossless alpha be off by up to 6; this one holds it to the
        // file's own limit.
        EXPECT_TRUE(PixelsNear(AlphaOnly(rec.Pixels), AlphaOnly(c.Pixels), c.AlphaTolerance));
    }
}

TEST(Jng, RejectsTruncatedCorruptAndUnsupportedFiles)
{
    TImageRecord rec;
    for (const char* name : {"jng_rgba_idat8.jng", "jng_rgba_idat4_filtered.jng"}) {
        auto good = ReadFixture(name);
        // The loop stops short of the full size, so the intact file is never expected to fail.
        for (std::size_t n = 0; n < good.size(); ++n)
            EXPECT_FALSE(DecodeJng(std::span(good).first(n), rec)) << name << " " << n;
    }
    auto good = ReadFixture("jng_rgba_idat8.jng");
    // Byte 8 + 8 + n of the header chunk: width, height, color type, sample depth...
    struct TPatch {
        std::size_t Offset;
        std::uint8_t Value;
        const char* Why;
    };
    // The 16 skips the 8-byte signature and the chunk's 4-byte length and 4-byte type. Width is
    // big-endian, so offset 3 is its low byte and the patch turns 4 into 5.
    const TPatch patches[] = {
        {16 + 3, 5, "width unlike the JPEG's"},
        {16 + 8, 9, "color type"},
        {16 + 9, 12, "12-bit JPEG"},
        {16 + 12, 3, "alpha depth"},
        {good.size() - 20, 0x55, "damaged data (checksum)"},
    };
    for (const auto& p : patches) {
        auto bad = good;
        bad[p.Offset] = p.Value;
        EXPECT_FALSE(DecodeJng(bad, rec)) << p.Why;
    }
}

}  // namespace
}  // namespace huebench::test
