/*
 * Radiance HDR decoding is compared with colors computed in code: PatternRgb for the flat file,
 * HandMadePixel for the two run-length files. The rejection test then feeds in each proper prefix
 * of the run-length files and a set of malformed headers and scanlines.
 */
#include "codecs/fmt_hdr.h"
#include "fixture_util.h"

#include <cmath>

namespace huebench::test {
namespace {

// The hand-made fixtures' mantissas (exponent 128: value = m / 256), as the fixture script has them.
TColor32 HandMadePixel(int x, int y)
{
    // Mantissa 128 gives 127.5, which nearbyint rounds to the even 128 in the default rounding
    // mode.
    auto to8 = [](int m) { return std::uint8_t(std::nearbyint(m / 256.0 * 255.0)); };
    // Along a row red repeats for five pixels and then climbs, green is constant and blue changes
    // at each step, so the channels mix runs with differing values.
    int r = (x < 5 ? 10 : 10 * (x - 3)) + y, g = 128, b = 20 * x + y;
    return MakeColor32(to8(r), to8(g), to8(b));
}

TEST(Hdr, DecodesFlatAndBothRunLengthStylesInEitherOrientation)
{
    TImageRecord rec;
    // Written by ImageMagick from 8-bit data: RGBE keeps 8 mantissa bits, so allow one step.
    ASSERT_TRUE(DecodeHdr(ReadFixture("hdr_rgb_flat.hdr"), rec));
    EXPECT_EQ(rec.Format, TPixelFormat::FloatRgb);
    EXPECT_TRUE(PixelsNear(rec.Pixels, PatternRgb(), 1));

    auto newRle = ReadFixture("hdr_newrle_10x2.hdr");
    EXPECT_TRUE(SniffHdr(newRle));
    ASSERT_TRUE(DecodeHdr(newRle, rec));
    ASSERT_EQ(rec.Width, 10);
    ASSERT_EQ(rec.Height, 2);
    std::vector<TColor32> expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            expected.push_back(HandMadePixel(x, y));
    EXPECT_TRUE(PixelsNear(rec.Pixels, expected));

    ASSERT_TRUE(DecodeHdr(ReadFixture("hdr_oldrle_bottomup.hdr"), rec));
    ASSERT_EQ(rec.Width, kW);
    ASSERT_EQ(rec.Height, kH);
    expected.clear();
    // Columns 0 to 2 share one color and column 3 has another; rows are expected top first
    // whatever order the file stores.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            expected.push_back(HandMadePixel(x < 3 ? 0 : 3, y));
    EXPECT_TRUE(PixelsNear(rec.Pixels, expected));
}

TEST(Hdr, RejectsTruncatedAndOddFiles)
{
    TImageRecord rec;
    for (const char* name : {"hdr_newrle_10x2.hdr", "hdr_oldrle_bottomup.hdr"}) {
        auto good = ReadFixture(name);
        for (std::size_t n = 0; n < good.size(); ++n)
            EXPECT_FALSE(DecodeHdr(std::span(good).first(n), rec)) << name << " " << n;
    }
    const std::string pixels(64, '\x80');
    // The last string is given its length, 22 header characters plus 4 bytes, because its zero
    // byte would otherwise end it early.
    const std::string cases[] = {
        "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n",  // XYZE
        "#?RADIANCE\n\n+X 1 +X 1\n",                          // one axis twice
        "#?RADIANCE\n\n-Y 0 +X 1\n",
        "#?RADIANCE\n\n-Y 1 +X 1 junk\n",
        "#?RADIANCE\n\n-Y 1 +X 2\n\x01\x01\x01\x01",                   // a repeat with nothing before it
        std::string("#?RADIANCE\n\n-Y 1 +X 8\n\x02\x02\x00\x09", 26),  // new-style line of the wrong width
    };
    for (const auto& c : cases) {
        // The padding exceeds the 32 bytes that even the 8-pixel image needs uncompressed, so a
        // refusal is not due to missing data.
        std::string file = c + pixels;
        EXPECT_FALSE(
            DecodeHdr(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), rec))
            << c;
    }
}

}  // namespace
}  // namespace huebench::test
