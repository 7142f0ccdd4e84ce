/*
 * PAM and PFM files are decoded through ExpectDecodes and compared exactly, so wider samples,
 * unusual maxima and floats must scale back to the same 8-bit values. The rejection tests build
 * small files as strings, or shorten a good fixture, and expect the decoder to return false.
 */
#include "codecs/fmt_pam.h"
#include "codecs/fmt_pfm.h"
#include "fixture_util.h"

namespace huebench::test {
namespace {

std::vector<TColor32> Checker(TColor32 even, TColor32 odd)
{
    std::vector<TColor32> v;
    // The top left pixel takes the even color, as its x + y is 0.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            v.push_back((x + y) % 2 ? odd : even);
    return v;
}

std::vector<TColor32> GrayRamp(std::initializer_list<int> levels)
{
    std::vector<TColor32> v;
    for (int g : levels)
        v.push_back(MakeColor32(g, g, g));
    return v;
}

TEST(Pam, DecodesEveryTupleTypeToKnownPixels)
{
    // The tolerance stays 0, so scaling has to round rather than truncate: with a maxval of 1000,
    // sample 196 is 49.98 and must give 50.
    const TDecodeCase cases[] = {
        {"src_rgba.pam", TPixelFormat::Rgba, PatternRgba()},
        {"src_rgb.pam", TPixelFormat::Rgb, PatternRgb()},
        {"src_gray.pam", TPixelFormat::Gray, PatternGray(false)},
        {"src_grayalpha.pam", TPixelFormat::GrayAlpha, PatternGray(true)},
        {"pam_rgba16.pam", TPixelFormat::Rgba, PatternRgba()},
        {"pam_gray16.pam", TPixelFormat::Gray, PatternGray(false)},
        {"pam_grayalpha_maxval1000.pam", TPixelFormat::GrayAlpha, PatternGray(true)},
        {"pam_blackandwhite.pam", TPixelFormat::Gray,
         Checker(MakeColor32(0, 0, 0), MakeColor32(255, 255, 255))},
    };
    for (const auto& c : cases)
        ExpectDecodes(c, SniffPam, DecodePam);
}

TEST(Pam, RejectsBadHeadersAndShortData)
{
    // Two pixels of three one-byte channels need exactly 6 bytes after this header.
    const std::string head = "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    // The oversized maxval case carries 12 bytes, enough for 2 pixels x 3 channels x 2 bytes, so
    // its length is not at fault. The 70000 x 70000 image has 4.9 billion pixels, more than a
    // 32-bit count can hold.
    const std::string cases[] = {
        head + "abcde",                                                                    // one byte short
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\nabcdefgh",      // depth vs type
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 65536\nENDHDR\nabcdefghijkl",              // maxval too big
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE BLACKANDWHITE\nENDHDR\nab",  // b/w needs maxval
                                                                                           // 1
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nENDHDR\n\x02\x00",         // sample above maxval
        "P7\nWIDTH 0\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nENDHDR\n",               // empty image
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nFOO 1\nENDHDR\nabcdef",  // unknown key
        "P7\nWIDTH 70000\nHEIGHT 70000\nDEPTH 3\nMAXVAL 255\nENDHDR\n",       // over the pixel budget
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\n",                       // no ENDHDR
    };
    TImageRecord rec;
    auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    // Accepting this header with 6 bytes shows that the first case below fails only for its
    // missing byte.
    EXPECT_TRUE(DecodePam(bytes(head + "abcdef"), rec));
    for (const auto& c : cases)
        EXPECT_FALSE(DecodePam(bytes(c), rec)) << c;
}

TEST(Pfm, DecodesBothByteOrdersBottomUp)
{
    // Expected pixels run from the top row down, while PFM stores the bottom row first. Gray files
    // are reported as FloatRgb too. In the clamped file 0.5 becomes 127.5 and rounds to 128, 0.25
    // becomes 63.75 and rounds to 64, NaN turns black and infinity white.
    const TDecodeCase cases[] = {
        {"pfm_rgb_bigendian.pfm", TPixelFormat::FloatRgb, PatternRgb()},
        {"pfm_gray_bigendian.pfm", TPixelFormat::FloatRgb, PatternGray(false)},
        {"pfm_rgb_littleendian.pfm", TPixelFormat::FloatRgb, PatternRgb()},
        // -1, 0, 0.5, 1 / 2, NaN, inf, 0.25 / 1e-9, 0.999, 128/255, -0
        {"pfm_gray_clamped.pfm", TPixelFormat::FloatRgb,
         GrayRamp({0, 0, 128, 255, 255, 0, 255, 64, 0, 255, 128, 0})},
    };
    for (const auto& c : cases)
        ExpectDecodes(c, SniffPfm, DecodePfm);
}

TEST(Pfm, RejectsTruncatedAndOddFiles)
{
    auto good = ReadFixture("pfm_rgb_littleendian.pfm");
    TImageRecord rec;
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodePfm(std::span(good).first(n), rec)) << n;
    // In turn: a scale of zero, a scale that is no number, a negative width, a missing height and
    // an unknown signature.
    const std::string cases[] = {"PF\n4 3\n0.0\n", "PF\n4 3\nabc\n", "PF\n-4 3\n1.0\n", "PF\n4\n",
                                 "PX\n1 1\n1.0\n"};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bad(c.begin(), c.end());
        // The 144 zero bytes are 4 x 3 pixels of three 4-byte floats, so a refusal comes from the
        // header and not from a lack of data.
        bad.resize(bad.size() + 4 * 3 * 12, 0);
        EXPECT_FALSE(DecodePfm(bad, rec)) << c;
    }
}

}  // namespace
}  // namespace huebench::test
