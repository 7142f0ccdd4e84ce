// WebP, AVIF, TIFF and HEIF: files their own tools wrote open with known pixels, files written here
// open in those tools (dwebp, avifdec) with their alpha, and broken or oversized files are refused.
#include "codecs/avif_codec.h"
#include "codecs/formats.h"
#include "codecs/image_file.h"
#include "codecs/webp_codec.h"
#include "pattern_util.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace huebench {
namespace {

namespace fs = std::filesystem;

// The trailing slash lets a bare file name be appended. HUEBENCH_TEST_DATA must be defined as a
// string literal by the build.
const std::string kData = std::string(HUEBENCH_TEST_DATA) + "/formats/";

using test::Distance;
using test::kAlphaPattern;
using test::kPattern;

bool IsGray(TColor32 c)
{
    // Alpha is ignored: 0x00808080 passes, 0xFF808081 does not.
    return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
}

// One stored file and what loading it must give. The picture is the eight-colour test pattern, 4
// across and 2 down, with each colour filling Scale by Scale pixels.
struct FixtureCase {
    const char* File;
    TFormatId Format;
    bool HasAlpha;
    int Scale;  // lossy files hold the pattern in blocks
    // Largest test::Distance accepted between a sampled pixel and its pattern colour. The lossy
    // files need room here, while most of the lossless ones use 0.
    int Tolerance;
    bool Gray = false;  // only black, white and grey are formula-free
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FixtureCase. Without it a failing case would be shown as raw bytes instead of its file name.
void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.File;
}

class NewFormatFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(NewFormatFixture, OpensWithKnownPixelsUpright)
{
    const FixtureCase& c = GetParam();
    TLoadedImage img;
    ASSERT_TRUE(LoadImageFile(kData + c.File, img));
    ASSERT_NE(img.Format, nullptr);
    EXPECT_EQ(img.Format->Id, c.Format);
    EXPECT_EQ(img.HasAlpha, c.HasAlpha);
    // These sizes are asserted, not just expected, because the loop below samples pixels at
    // positions computed from Scale.
    ASSERT_EQ(img.Bitmap.Width(), 4 * c.Scale);
    ASSERT_EQ(img.Bitmap.Height(), 2 * c.Scale);
    for (int i = 0; i < 8; ++i) {
        // Samples the middle of each block, where lossy blending with neighbouring colours is
        // weakest. With Scale 8 and i = 5 this is x = 1 * 8 + 4 = 12 and y = 1 * 8 + 4 = 12; with
        // Scale 1 the offset is 0 and the pixel itself is read.
        const TColor32 got = img.Bitmap.Pixel(i % 4 * c.Scale + c.Scale / 2, i / 4 * c.Scale + c.Scale / 2);
        const TColor32 want = (c.HasAlpha ? kAlphaPattern : kPattern)[std::size_t(i)];
        // For a grey file, a coloured pattern entry is checked just for equal channels, since its
        // exact grey depends on the conversion formula. Black, white and 0x808080 go on to the
        // distance check.
        if (c.Gray) {
            EXPECT_TRUE(IsGray(got)) << i;
            if (want != 0xFF000000 && want != 0xFFFFFFFF && want != 0xFF808080)
                continue;
        }
        EXPECT_LE(Distance(got, want), c.Tolerance)
            << "pixel " << i << std::hex << ": got " << got << ", want " << want;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, NewFormatFixture,
                         ::testing::Values(FixtureCase{"lossless.webp", TFormatId::Webp, false, 1, 0},
                                           FixtureCase{"lossless-alpha.webp", TFormatId::Webp, true, 1, 0},
                                           FixtureCase{"lossy.webp", TFormatId::Webp, false, 8, 16},
                                           FixtureCase{"lossy-alpha.webp", TFormatId::Webp, true, 8, 16},
                                           // An animation opens as its first frame.
                                           FixtureCase{"anim.webp", TFormatId::Webp, false, 1, 0},
                                           FixtureCase{"rgb.avif", TFormatId::Avif, false, 8, 8},
                                           FixtureCase{"rgba.avif", TFormatId::Avif, true, 8, 8},
                                           FixtureCase{"rgb8.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"rgb16.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"rgba8.tif", TFormatId::Tiff, true, 1, 1},
                                           FixtureCase{"rgba16-assoc.tif", TFormatId::Tiff, true, 1, 1},
                                           FixtureCase{"gray8.tif", TFormatId::Tiff, false, 1, 0, true},
                                           FixtureCase{"gray16.tif", TFormatId::Tiff, false, 1, 0, true},
                                           FixtureCase{"pal8.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"cmyk8.tif", TFormatId::Tiff, false, 1, 1},
                                           FixtureCase{"two-pages.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"orient-5.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"orient-6.tif", TFormatId::Tiff, false, 1, 0},
                                           FixtureCase{"rgb.heic", TFormatId::Heif, false, 8, 12},
                                           FixtureCase{"rgba.heic", TFormatId::Heif, true, 8, 12}));

TEST(NewFormats, BrokenAndOversizedFilesAreRefusedQuietlyAndLeaveTheTargetAlone)
{
    // The process id keeps test processes running at the same time from sharing one log.
    const fs::path log = fs::temp_directory_path() / ("huebench-stderr-" + std::to_string(::getpid()));
    // Text already buffered must go to the real stderr before descriptor 2 is switched, or it
    // would land in the log and fail the final check.
    std::fflush(stderr);
    // Redirecting the descriptor, not a C++ stream, also catches what the codec libraries print
    // from C. The duplicate is what restores stderr afterwards.
    const int saved = ::dup(2);
    FILE* sink = std::fopen(log.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    ::dup2(::fileno(sink), 2);
    for (const char* name :
         {"truncated.webp", "truncated.avif", "truncated.tif", "truncated.heic", "huge.webp", "huge.tif"}) {
        TLoadedImage img;
        // A 1 by 1 marker bitmap stands for the caller's existing picture. A loader that resized
        // or filled the target before finding the error would change this pixel.
        img.Bitmap.SetSize(1, 1, 0xFF123456);
        EXPECT_FALSE(LoadImageFile(kData + name, img)) << name;
        EXPECT_EQ(img.Bitmap.Pixel(0, 0), 0xFF123456u) << name;
    }
    // Flushed while descriptor 2 still points at the log, so late buffered output is counted and
    // does not escape to the terminal.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(sink);
    std::ifstream in(log);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(log);
    EXPECT_EQ(said, "");
}

// --- writers ---------------------------------------------------------------------------------

class TempDir {
public:
    // Each object owns one fresh directory and deletes it with its contents. Do not copy it: both
    // copies would remove the same directory.
    TempDir()
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/huebench-formats-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir()
    {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Noise with every alpha value, and colour under fully transparent pixels too.
TBitmap32 Noise(int w, int h)
{
    TBitmap32 b(w, h);
    // The fixed seed makes every run produce the same picture.
    std::uint32_t s = 12345;
    for (int i = 0; i < w * h; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the whole result becomes one pixel. The first
        // is 0x05391C44: alpha 5 over colour 391C44.
        s = s * 1664525u + 1013904223u;
        b.Bits()[i] = s;
    }
    return b;
}

// Draws the pattern in 8 by 8 blocks, the same layout as the lossy fixtures. Pixel (20, 9) takes
// entry 9 / 8 * 4 + 20 / 8 = 6.
TBitmap32 Blocks(bool alpha)
{
    TBitmap32 b(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            b.SetPixel(x, y, (alpha ? kAlphaPattern : kPattern)[std::size_t(y / 8 * 4 + x / 8)]);
    return b;
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file as the format's own decoder (dwebp, avifdec) reads it, through a PNG it writes; null
// bitmap when the tool is missing or refuses.
bool ReadWithTheirTool(const std::string& file, TLoadedImage& out)
{
    // The PNG is written beside its source, so the caller's TempDir cleans up both.
    const std::string png = file + ".png";
    const std::string cmd = file.ends_with(".webp") ? "dwebp -quiet '" + file + "' -o '" + png + "'"
                                                    : "avifdec '" + file + "' '" + png + "' >/dev/null";
    // The shell returns non-zero when the tool is missing, so the load is skipped and the result
    // is false. Success also relies on this program's own PNG reader.
    return std::system((cmd + " 2>/dev/null").c_str()) == 0 && LoadImageFile(png, out);
}

TEST(NewFormats, LosslessWebpIsExactHereAndInDwebp)
{
    TempDir dir;
    const TBitmap32 src = Noise(37, 23);
    TSaveOptions options;
    options.WebpLossless = true;
    ASSERT_EQ(SaveImageAs(dir / "a.webp", src, true, options), TSaveResult::Ok);
    // Pass 0 reads with this program's loader, pass 1 with the outside tool. A mistake shared by
    // our writer and reader would show up in the second.
    for (int pass = 0; pass < 2; ++pass) {
        TLoadedImage back;
        ASSERT_TRUE(pass == 0 ? LoadImageFile(dir / "a.webp", back) : ReadWithTheirTool(dir / "a.webp", back))
            << pass;
        EXPECT_TRUE(back.HasAlpha);
        ASSERT_EQ(back.Bitmap.Width(), 37);
        ASSERT_EQ(back.Bitmap.Height(), 23);
        // Compares all 32 bits, so colour under zero alpha must survive too. The size asserts
        // above keep the comparison of 851 pixels inside the loaded bitmap.
        EXPECT_TRUE(std::equal(src.Bits(), src.Bits() + 37 * 23, back.Bitmap.Bits())) << pass;
    }
    // Without alpha the file carries none, whatever the alpha bytes held.
    ASSERT_EQ(SaveImageAs(dir / "b.webp", src, false, options), TSaveResult::Ok);
    TLoadedImage opaque;
    ASSERT_TRUE(LoadImageFile(dir / "b.webp", opaque));
    EXPECT_FALSE(opaque.HasAlpha);
    for (int i = 0; i < 37 * 23; ++i)
        ASSERT_EQ(opaque.Bitmap.Bits()[i], src.Bits()[i] | 0xFF000000u) << i;
}

struct LossyCase {
    // The extension selects the format when saving and the outside decoder when reading back.
    const char* Name;
    bool Alpha;
    int Tolerance;
};

class LossyWrite : public ::testing::TestWithParam<LossyCase> {};

TEST_P(LossyWrite, KeepsColoursAndAlphaHereAndInTheFormatsOwnDecoder)
{
    const LossyCase& c = GetParam();
    TempDir dir;
    const TBitmap32 src = Blocks(c.Alpha);
    ASSERT_EQ(SaveImageAs(dir / c.Name, src, c.Alpha, TSaveOptions{}), TSaveResult::Ok);
    for (int pass = 0; pass < 2; ++pass) {
        TLoadedImage back;
        ASSERT_TRUE(pass == 0 ? LoadImageFile(dir / c.Name, back) : ReadWithTheirTool(dir / c.Name, back))
            << pass;
        // On the second pass the flag would describe the tool's PNG, not the file under test.
        if (pass == 0) {
            EXPECT_EQ(back.HasAlpha, c.Alpha);
        }
        ASSERT_EQ(back.Bitmap.Width(), 32);
        ASSERT_EQ(back.Bitmap.Height(), 16);
        for (int i = 0; i < 8; ++i) {
            // Block centres again: i = 6 gives x = 2 * 8 + 4 = 20 and y = 1 * 8 + 4 = 12.
            const int x = i % 4 * 8 + 4, y = i / 4 * 8 + 4;
            EXPECT_LE(Distance(back.Bitmap.Pixel(x, y), src.Pixel(x, y) | (c.Alpha ? 0 : 0xFF000000u)),
                      c.Tolerance)
                << "pass " << pass << " pixel " << i << std::hex << " " << back.Bitmap.Pixel(x, y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, LossyWrite,
                         ::testing::Values(LossyCase{"out.webp", false, 16}, LossyCase{"out.webp", true, 16},
                                           LossyCase{"out.avif", false, 16},
                                           LossyCase{"out.avif", true, 16}));

TEST(NewFormats, QualityTradesSizeForFidelity)
{
    // Noise has little redundancy to exploit, so the encoded size depends strongly on the quality
    // setting.
    const TBitmap32 src = Noise(64, 64);
    for (const bool avif : {false, true}) {
        const auto low = avif ? EncodeAvif(src, false, 10) : EncodeWebp(src, false, 10, false);
        const auto high = avif ? EncodeAvif(src, false, 95) : EncodeWebp(src, false, 95, false);
        // An empty result means nothing was encoded, and its size of 0 would pass the comparison
        // below.
        ASSERT_FALSE(low.empty());
        // The low-quality file must be under half the size of the high one: 1000 bytes would need
        // at least 2001.
        EXPECT_LT(low.size() * 2, high.size()) << (avif ? "avif" : "webp");
    }
}

TEST(NewFormats, SaveFilterAppendsWebpAndAvifAfterTheSixTypes)
{
    EXPECT_TRUE(SaveDialogFilter().ends_with(
        "|Photoshop Image (*.psd;*.pdd)|*.psd;*.pdd|WebP Image (*.webp)|*.webp|AV1 Image File Format "
        "(*.avif)|*.avif"));
    // Indexes count from 1, so the two new types follow at 7 and 8, and 0 means there is no save
    // entry. The upper-case query checks that letter case is ignored.
    EXPECT_EQ(FindSaveFilterIndex(".psd"), 6);
    EXPECT_EQ(FindSaveFilterIndex(".WEBP"), 7);
    EXPECT_EQ(FindSaveFilterIndex(".avif"), 8);
    EXPECT_EQ(FindSaveFilterIndex(".tif"), 0);  // read only
    EXPECT_EQ(FindWriteFormatByFileName("x.heic"), nullptr);
    const std::string open = OpenDialogFilter();
    EXPECT_TRUE(
        open.ends_with("|WebP Image (*.webp)|*.webp|AV1 Image File Format (*.avif)|*.avif|Tagged Image "
                       "File Format (*.tif;*.tiff)|*.tif;*.tiff|High Efficiency Image File Format "
                       "(*.heic;*.heif)|*.heic;*.heif"));
}

TEST(NewFormats, SniffingTellsAvifFromHeif)
{
    // Both files use the same container and begin with an "ftyp" box, so that word alone cannot
    // separate them; the brands inside the box do.
    const auto avif = ReadFile(kData + "rgb.avif");
    const auto heic = ReadFile(kData + "rgb.heic");
    EXPECT_EQ(FindFormatByContent(avif)->Id, TFormatId::Avif);
    EXPECT_EQ(FindFormatByContent(heic)->Id, TFormatId::Heif);
    // A box that only looks like "ftyp" with a size past the data is nobody's.
    std::vector<std::uint8_t> cut(avif.begin(), avif.begin() + 12);
    // Twelve bytes cover the box size, "ftyp" and the major brand. A readable brand is therefore
    // not enough when the declared box runs past the data.
    EXPECT_EQ(FindFormatByContent(cut), nullptr);
}

}  // namespace
}  // namespace huebench
