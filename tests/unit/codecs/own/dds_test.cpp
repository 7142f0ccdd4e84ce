#include "codecs/fmt_dds.h"
#include "codecs/fmt_dds_blocks.h"
#include "codecs/fmt_pam.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

TImageRecord DecodeFixture(const char* name)
{
    TImageRecord rec;
    auto data = ReadFixture(name);
    EXPECT_TRUE(SniffDds(data)) << name;
    EXPECT_TRUE(DecodeDds(data, rec)) << name;
    return rec;
}

TEST(Dds, DecodesUncompressedLayoutsToKnownPixels)
{
    auto only = [](std::vector<TColor32> v, TColor32 keep) {
        for (auto& c : v)
            c &= keep;
        return v;
    };
    std::vector<TColor32> saturated;
    for (TColor32 c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFF00u,
                       0xFF00FFFFu, 0xFFFF00FFu})
        saturated.push_back(c);
    struct TCase {
        const char* File;
        TPixelFormat Format;
        std::vector<TColor32> Pixels;
    };
    const TCase cases[] = {
        {"dds_bgra32.dds", TPixelFormat::Rgba, PatternRgba()},
        {"dds_bgr24.dds", TPixelFormat::Rgb, PatternRgb()},
        {"dds_dx10_rgba8.dds", TPixelFormat::Rgba, PatternRgba()},
        {"dds_l8.dds", TPixelFormat::Gray, PatternGray(false)},
        {"dds_a8l8.dds", TPixelFormat::GrayAlpha, PatternGray(true)},
        {"dds_a8.dds", TPixelFormat::Rgba, only(PatternGray(true), 0xFF000000u)},
        {"dds_r5g6b5.dds", TPixelFormat::Rgb, saturated},
        // Masks count only within the pixel's 8 bits: wider ones and ones above it read the gray.
        {"dds_l8_widemask.dds", TPixelFormat::Gray, PatternGray(false)},
        {"dds_l8_highmask.dds", TPixelFormat::Gray, PatternGray(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        auto rec = DecodeFixture(c.File);
        EXPECT_EQ(rec.Format, c.Format);
        EXPECT_TRUE(PixelsNear(rec.Pixels, c.Pixels));
    }
}

TEST(Dds, DecodesBlockCompressionLikeImageMagick)
{
    // The expected pixels are ImageMagick's decoding of the same files; interpolated colors may
    // round one step apart.
    struct TCase {
        const char* File;
        TPixelFormat Format;
    };
    const TCase cases[] = {
        {"dds_dxt1_im.dds", TPixelFormat::Rgb},  // no block uses the transparent color
        {"dds_dxt5_im.dds", TPixelFormat::Rgba},
        {"dds_dxt1_modes.dds", TPixelFormat::Rgba},
        {"dds_dxt3.dds", TPixelFormat::Rgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        auto rec = DecodeFixture(c.File);
        TImageRecord expected;
        const std::string stem(c.File, std::string(c.File).size() - 4);  // without ".dds"
        ASSERT_TRUE(DecodePam(ReadFixture("expect_" + stem + ".pam"), expected));
        EXPECT_EQ(rec.Width, expected.Width);
        EXPECT_EQ(rec.Height, expected.Height);
        EXPECT_EQ(rec.Format, c.Format);
        EXPECT_TRUE(PixelsNear(rec.Pixels, expected.Pixels, 1));
    }
}

TEST(Dds, DecodesNewerBlockFormatsLikePillow)
{
    // Blocks of random bits (every BC7 mode, partition and rotation, every unsigned BC6H mode,
    // and reserved blocks); the expected pixels are Pillow's decoding. The DX10 typeless/sRGB forms of BC1
    // and BC3 and the DX10 forms of BC4 and BC5 hold the same blocks as files Pillow or ImageMagick decoded.
    struct TCase {
        const char* File;
        const char* Expected;
        TPixelFormat Format;
    };
    const TCase cases[] = {
        {"dds_bc4_ati1.dds", "expect_dds_bc4_ati1.pam", TPixelFormat::Gray},
        {"dds_dx10_bc4.dds", "expect_dds_bc4_ati1.pam", TPixelFormat::Gray},
        {"dds_bc5_ati2.dds", "expect_dds_bc5_ati2.pam", TPixelFormat::Rgb},
        {"dds_dx10_bc5.dds", "expect_dds_bc5_ati2.pam", TPixelFormat::Rgb},
        {"dds_dx10_bc7.dds", "expect_dds_dx10_bc7.pam", TPixelFormat::Rgba},
        {"dds_dx10_bc6h_uf16.dds", "expect_dds_dx10_bc6h_uf16.pam", TPixelFormat::Rgb},
        {"dds_dx10_bc6h_typeless.dds", "expect_dds_dx10_bc6h_uf16.pam", TPixelFormat::Rgb},
        {"dds_dx10_70_dxt1.dds", "expect_dds_dxt1_im.pam", TPixelFormat::Rgb},
        {"dds_dx10_78_dxt5.dds", "expect_dds_dxt5_im.pam", TPixelFormat::Rgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        auto rec = DecodeFixture(c.File);
        TImageRecord expected;
        ASSERT_TRUE(DecodePam(ReadFixture(c.Expected), expected));
        EXPECT_EQ(rec.Width, expected.Width);
        EXPECT_EQ(rec.Height, expected.Height);
        EXPECT_EQ(rec.Format, c.Format);
        if (c.Format == TPixelFormat::Rgba && expected.Width == 64) {
            // The last BC7 block uses the reserved mode: transparent black, as Direct3D decodes
            // it (Pillow makes it opaque).
            for (int y = 28; y < 32; ++y)
                for (int x = 60; x < 64; ++x)
                    expected.Pixels[std::size_t(y * 64 + x)] = 0;
        }
        EXPECT_TRUE(PixelsNear(rec.Pixels, expected.Pixels, 1));
    }
}

TEST(Dds, DecodesSignedBc6h)
{
    // The same random blocks as the unsigned file. Pillow leaves out the sign extension of an
    // endpoint made from a delta (below 16 bits), so its pixels serve only for the modes without
    // deltas (30 and 3), the 16-bit mode 15 and the reserved ones.
    auto rec = DecodeFixture("dds_dx10_bc6h_sf16.dds");
    TImageRecord pillow;
    ASSERT_TRUE(DecodePam(ReadFixture("expect_dds_dx10_bc6h_sf16.pam"), pillow));
    ASSERT_EQ(rec.Width, 64);
    ASSERT_EQ(rec.Height, 32);
    EXPECT_EQ(rec.Format, TPixelFormat::Rgb);
    const auto file = ReadFixture("dds_dx10_bc6h_sf16.dds");
    const std::uint8_t* blocks = file.data() + 148;
    int compared = 0;
    for (int b = 0; b < 128; ++b) {
        const unsigned mode = (blocks[16 * b] & 3) < 2 ? blocks[16 * b] & 3 : blocks[16 * b] & 31;
        if (mode != 30 && mode != 3 && mode != 15 && mode != 19 && mode != 31)
            continue;
        ++compared;
        for (int i = 0; i < 16; ++i) {
            const std::size_t at = std::size_t((b / 16 * 4 + i / 4) * 64 + b % 16 * 4 + i % 4);
            EXPECT_NEAR(int(rec.Pixels[at] >> 16 & 255), int(pillow.Pixels[at] >> 16 & 255), 1)
                << b << " " << i;
            EXPECT_NEAR(int(rec.Pixels[at] >> 8 & 255), int(pillow.Pixels[at] >> 8 & 255), 1)
                << b << " " << i;
            EXPECT_NEAR(int(rec.Pixels[at] & 255), int(pillow.Pixels[at] & 255), 1) << b << " " << i;
        }
    }
    EXPECT_EQ(compared, 40);

    // The first block (mode 0) has a blue delta that wraps the endpoint round to a large positive
    // value while the others stay negative: half floats worked out by hand from the block's bits.
    std::uint16_t half[16][3];
    DecodeBc6hBlock(blocks, true, half);
    const struct {
        int Pixel;
        std::uint16_t R, G, B;
    } want[] = {{0, 0x2578, 0x6566, 0xB4D5},
                {5, 0x2473, 0x6653, 0x7AAB},
                {6, 0x26DF, 0x6425, 0xF9B3},
                {12, 0x2687, 0x6473, 0xD755},
                {15, 0x2521, 0x65B6, 0x35F0}};
    for (const auto& w : want) {
        EXPECT_EQ(half[w.Pixel][0], w.R) << w.Pixel;
        EXPECT_EQ(half[w.Pixel][1], w.G) << w.Pixel;
        EXPECT_EQ(half[w.Pixel][2], w.B) << w.Pixel;
    }
    // Negative values show as black, those above 1 as full.
    EXPECT_EQ(rec.Pixels[2] & 255, 0u);
    EXPECT_EQ(rec.Pixels[64 + 1] & 255, 255u);
}

TEST(Dds, RejectsTruncatedAndUnsupportedFiles)
{
    TImageRecord rec;
    for (const char* name : {"dds_dxt5_im.dds", "dds_bgr24.dds", "dds_dx10_rgba8.dds"}) {
        auto good = ReadFixture(name);
        for (std::size_t n = 0; n < good.size(); ++n)
            EXPECT_FALSE(DecodeDds(std::span(good).first(n), rec)) << name << " " << n;
    }
    struct TPatch {
        std::size_t Offset;
        std::uint8_t Value;
        const char* Why;
    };
    const TPatch patches[] = {
        {4, 100, "header size"},
        {84, 'X', "unknown four-character code"},
        {76, 24, "pixel format size"},
        {14, 0x40, "over the pixel budget"},
    };
    for (const auto& p : patches) {
        auto bad = ReadFixture("dds_dxt5_im.dds");
        bad[p.Offset] = p.Value;
        if (p.Offset == 14)
            bad[18] = 0x40;  // 0x400000 x 0x400000
        EXPECT_FALSE(DecodeDds(bad, rec)) << p.Why;
    }
}

}  // namespace
}  // namespace huebench::test
