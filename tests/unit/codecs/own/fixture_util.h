/*
 * Fixture files are read into byte vectors, and decoded images are compared with short color lists
 * built in code. ExpectDecodes ties this together: it loads a file, runs the sniffer and decoder
 * it is given, and checks size, format and pixels through PixelsNear. The 4 x 3 patterns are the
 * shared reference, so changing one value changes what the tests using that pattern expect.
 * BitmapOf and PixelsOf convert between such lists and TBitmap32 for the encoder tests, and
 * ReadWithImageMagick reads encoded bytes with an independent program.
 */
#pragma once
// Shared by the codec tests: fixture loading and the patterns tests/data/make-own-fixtures draws.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace huebench::test {

inline std::vector<std::uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(HUEBENCH_TEST_DATA) + "/own/" + name, std::ios::binary);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing file is recorded
    // as a failure and the caller gets an empty vector.
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr int kW = 4, kH = 3;

inline std::vector<TColor32> PatternRgba()
{
    // Pixels 6, 7, 9 and 11 have an alpha below 255; tests of transparency depend on these
    // positions.
    return {
        MakeColor32(255, 0, 0),         MakeColor32(0, 255, 0),       MakeColor32(0, 0, 255),
        MakeColor32(255, 255, 255),     MakeColor32(0, 0, 0),         MakeColor32(128, 128, 128),
        MakeColor32(255, 255, 0, 128),  MakeColor32(0, 255, 255, 64), MakeColor32(10, 20, 30),
        MakeColor32(200, 100, 50, 200), MakeColor32(90, 0, 160),      MakeColor32(30, 60, 90, 16),
    };
}

inline std::vector<TColor32> Opaque(std::vector<TColor32> v)
{
    for (auto& c : v)
        c |= 0xFF000000u;
    return v;
}

inline std::vector<TColor32> PatternRgb()
{
    // Only alpha changes: pixel 7 goes from 0x4000FFFF to 0xFF00FFFF, with no blending.
    return Opaque(PatternRgba());
}

inline std::vector<TColor32> PatternGray(bool withAlpha)
{
    const int g[] = {0, 50, 100, 150, 200, 255, 1, 128, 77, 33, 222, 99};
    // Pixel 3 pairs gray 150 with alpha 0, so an exact comparison also demands the color of an
    // invisible pixel.
    const int a[] = {255, 255, 128, 0, 255, 10, 255, 255, 64, 255, 255, 200};
    std::vector<TColor32> v;
    for (int i = 0; i < 12; ++i)
        v.push_back(MakeColor32(g[i], g[i], g[i], withAlpha ? a[i] : 255));
    return v;
}

// Per-channel comparison with a tolerance, reporting the first differing pixel.
inline ::testing::AssertionResult PixelsNear(const std::vector<TColor32>& actual,
                                             const std::vector<TColor32>& expected, int tolerance = 0)
{
    // The loop below indexes both vectors by the length of the first, so unequal sizes must stop
    // here.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << " != " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        for (int s = 0; s < 32; s += 8) {
            // The channels become int before subtracting, as an unsigned difference would wrap
            // instead of going negative.
            int d = int((actual[i] >> s) & 255) - int((expected[i] >> s) & 255);
            if (std::abs(d) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel " << i << ": " << std::hex << actual[i] << " != " << expected[i];
        }
    return ::testing::AssertionSuccess();
}

// Lets ImageMagick read bytes written by one of our encoders; its pixels as ARGB, or nothing when
// it is not installed (the caller skips) or fails.
inline bool ImageMagickAvailable()
{
#ifdef _WIN32
    return false;  // the Linux tool, which a Windows build of the tests (under Wine) cannot start
#else
    return std::filesystem::exists("/usr/bin/convert");
#endif
}

inline std::vector<TColor32> ReadWithImageMagick(const std::vector<std::uint8_t>& bytes,
                                                 const std::string& ext)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("huebench-own-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / ("in." + ext), out = dir / "out.rgba";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // convert starts.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // "[0]" selects the first image, as a file with layers would otherwise yield several.
    const std::string cmd =
        "/usr/bin/convert '" + in.string() + "[0]' -depth 8 'rgba:" + out.string() + "' 2>/dev/null";
    std::vector<TColor32> pixels;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream f(out, std::ios::binary);
        std::vector<std::uint8_t> raw{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        // An incomplete last pixel is dropped.
        for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
            pixels.push_back(MakeColor32(raw[i], raw[i + 1], raw[i + 2], raw[i + 3]));
    }
    fs::remove_all(dir);
    return pixels;
}

// One fixture decoded by a codec: what its sniffer says, the size, the format and the pixels.
struct TDecodeCase {
    const char* File;
    TPixelFormat Format;
    std::vector<TColor32> Pixels;
    int Tolerance = 0;
};

inline void ExpectDecodes(const TDecodeCase& c, TSniffFn sniff, TDecodeFn decode)
{
    SCOPED_TRACE(c.File);
    auto data = ReadFixture(c.File);
    EXPECT_TRUE(sniff(data));
    TImageRecord rec;
    // A failed ASSERT leaves only this function, so a caller's loop goes on with its next case.
    ASSERT_TRUE(decode(data, rec));
    EXPECT_EQ(rec.Width, kW);
    EXPECT_EQ(rec.Height, kH);
    EXPECT_EQ(rec.Format, c.Format);
    EXPECT_TRUE(PixelsNear(rec.Pixels, c.Pixels, c.Tolerance));
}

inline TBitmap32 BitmapOf(const std::vector<TColor32>& pixels, int w = kW, int h = kH)
{
    TBitmap32 b(w, h);
    // The list must hold at least w * h colors.
    for (int i = 0; i < w * h; ++i)
        b.Bits()[i] = pixels[i];
    return b;
}

inline std::vector<TColor32> PixelsOf(const TBitmap32& b)
{
    return {b.Bits(), b.Bits() + std::size_t(b.Width()) * b.Height()};
}

}  // namespace huebench::test
