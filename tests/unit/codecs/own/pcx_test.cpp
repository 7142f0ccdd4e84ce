/*
 * PCX variants with differing plane counts and bit depths are decoded through ExpectDecodes and
 * matched exactly with patterns computed here. The rejection test works from one good file, which
 * is either cut short or given an invalid header field.
 */
#include "codecs/fmt_pcx.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

// The indexed fixtures: pixel i uses color (i mod colors) of a 16-entry header palette.
std::vector<TColor32> EgaPattern(int colors)
{
    std::vector<TColor32> v;
    for (int i = 0; i < kW * kH; ++i) {
        // Pixel 11 with 4 colors uses entry 3, which is (48, 207, 111). With 16 colors only
        // entries 0 to 11 occur, and blue wraps from entry 7 on, where 259 becomes 3.
        int e = i % colors;
        v.push_back(MakeColor32(e * 16, 255 - e * 16, (e * 37) % 256));
    }
    return v;
}

std::vector<TColor32> MonoPattern()
{
    std::vector<TColor32> v;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            v.push_back((x + y) % 2 ? MakeColor32(255, 255, 255) : MakeColor32(0, 0, 0));
    return v;
}

TEST(Pcx, DecodesEveryVariantToKnownPixels)
{
    const TDecodeCase cases[] = {
        {"pcx_rgb24.pcx", TPixelFormat::Rgb, PatternRgb()},
        {"pcx_rgba32.pcx", TPixelFormat::Rgba, PatternRgba()},
        {"pcx_palette8.pcx", TPixelFormat::Indexed, PatternRgb()},
        {"pcx_mono1.pcx", TPixelFormat::Indexed, MonoPattern()},
        {"pcx_ega4planes.pcx", TPixelFormat::Indexed, EgaPattern(16)},
        {"pcx_packed4.pcx", TPixelFormat::Indexed, EgaPattern(16)},
        {"pcx_packed2_raw.pcx", TPixelFormat::Indexed, EgaPattern(4)},
    };
    for (const auto& c : cases)
        ExpectDecodes(c, SniffPcx, DecodePcx);
}

TEST(Pcx, RejectsTruncatedAndOddFiles)
{
    auto good = ReadFixture("pcx_ega4planes.pcx");
    TImageRecord rec;
    // Losing even the last byte must be noticed, rather than filling the missing pixels.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodePcx(std::span(good).first(n), rec)) << n;

    struct TPatch {
        std::size_t Offset;
        std::uint8_t Value;
        const char* Why;
    };
    const TPatch patches[] = {
        {0, 0x0B, "manufacturer"},
        {2, 2, "encoding"},
        {3, 3, "bits per pixel"},
        {65, 5, "planes"},
        {66, 0, "bytes per line shorter than the width"},
        {8, 0xFF, "xmax below xmin"},
    };
    for (const auto& p : patches) {
        // A fresh copy for each patch keeps an earlier change from causing the refusal.
        auto bad = good;
        bad[p.Offset] = p.Value;
        if (p.Offset == 8) {  // xmin = 0xFFFF... make xmin > xmax
            // The fields are little-endian, so xmin becomes 65535 and xmax 1; this replaces the
            // table's value at offset 8.
            bad[4] = 0xFF, bad[5] = 0xFF, bad[8] = 1, bad[9] = 0;
        }
        EXPECT_FALSE(DecodePcx(bad, rec)) << p.Why;
    }
}

}  // namespace
}  // namespace huebench::test
