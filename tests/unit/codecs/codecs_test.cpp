// The image file library: fixtures decoded against known pixels, the registry and its filters,
// transparency rules, writers (round trips and ImageMagick reading our output), atomic saving.
#include "codecs/formats.h"
#include "codecs/gif_writer.h"
#include "codecs/image_file.h"
#include "codecs/library_codecs.h"
#include "pattern_util.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <zlib.h>

namespace huebench {
namespace {

namespace fs = std::filesystem;

// Ends with a slash, so file names are simply appended; fixtures in the neighbouring folder are
// reached through "../own/".
const std::string kData = std::string(HUEBENCH_TEST_DATA) + "/codecs/";

using test::Channel;
using test::Distance;
using test::kAlphaPattern;
using test::kPattern;

// Tells DecodesToKnownPixels how to derive the expected color of each pixel and which pixels it
// can compare at all.
enum class Kind {
    Pattern,       // the 4x2 pattern
    AlphaPattern,  // the pattern with alpha
    BinaryAlpha,   // the alpha pattern with alpha thresholded at 50%
    Gray,          // grey version: only black, white and 50% grey are formula-free
    Bilevel,       // thresholded: white stays white, black stays black
};

struct FixtureCase {
    const char* File;
    TFormatId Format;
    bool HasAlpha;
    Kind What;
    // Largest Distance accepted for a sampled pixel. It is above 0 only in the JPEG rows, where
    // compression shifts the colors.
    int Tolerance;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.File;
}

// Holds no state; it only binds the parameter type that GetParam returns.
class Fixture : public ::testing::TestWithParam<FixtureCase> {};

// Loads one fixture and checks format, alpha flag, size and the eight pixels of the pattern. In a
// JPEG each pattern pixel is a block, of which one pixel is sampled.
TEST_P(Fixture, DecodesToKnownPixels)
{
    const FixtureCase& c = GetParam();
    TLoadedImage img;
    ASSERT_TRUE(LoadImageFile(kData + c.File, img));
    // Asserted because the next line follows the pointer.
    ASSERT_NE(img.Format, nullptr);
    EXPECT_EQ(img.Format->Id, c.Format);
    EXPECT_EQ(img.HasAlpha, c.HasAlpha);
    // Lossy fixtures hold the pattern in 8x8 blocks.
    const int scale = std::string(c.File).ends_with(".jpg") && c.Format == TFormatId::Jpeg ? 8 : 1;
    // The sizes are asserted so that the Pixel calls below stay inside the bitmap. png-named.jpg
    // keeps scale 1, because the format has to be JPEG as well as the extension.
    ASSERT_EQ(img.Bitmap.Width(), 4 * scale);
    ASSERT_EQ(img.Bitmap.Height(), 2 * scale);
    for (int i = 0; i < 8; ++i) {
        const int x = i % 4, y = i / 4;
        // Samples the middle of a block, away from the edges where JPEG smears. Pattern pixel 5 is
        // x 1, y 1, so at scale 8 it is read at (12, 12); at scale 1 the offset is 0.
        const TColor32 got = img.Bitmap.Pixel(x * scale + scale / 2, y * scale + scale / 2);
        TColor32 want = kPattern[std::size_t(i)];
        switch (c.What) {
        case Kind::AlphaPattern:
            want = kAlphaPattern[std::size_t(i)];
            break;
        case Kind::BinaryAlpha:
            // Alpha 0x80 gives the opaque pattern color and 0x7F gives 0, so a transparent pixel
            // must have its color bytes cleared too.
            want = kAlphaPattern[std::size_t(i)] >> 24 >= 128 ? kPattern[std::size_t(i)] | 0xFF000000u : 0;
            break;
        case Kind::Gray:
            // Comes before the skip below, so all eight pixels must be neutral grey even where the
            // exact shade is not compared.
            EXPECT_TRUE(Channel(got, 0) == Channel(got, 1) && Channel(got, 1) == Channel(got, 2)) << i;
            // The other colors turn into a grey that depends on the weights of the conversion. The
            // continue moves on to the next pixel, past the Distance check.
            if (want != 0xFF000000 && want != 0xFFFFFFFF && want != 0xFF808080)
                continue;
            break;
        case Kind::Bilevel:
            // 50% grey is skipped here, unlike in the Gray case, since it may land on either side
            // of the threshold.
            if (want != 0xFF000000 && want != 0xFFFFFFFF)
                continue;
            break;
        // Kind::Pattern ends here: want already holds the pattern color.
        default:
            break;
        }
        EXPECT_LE(Distance(got, want), c.Tolerance)
            << "pixel " << i << std::hex << ": got " << got << ", want " << want;
    }
}

// A new fixture needs just a row here, provided that it holds the 4x2 pattern, with 8x8 blocks for
// each pixel if it is a JPEG.
INSTANTIATE_TEST_SUITE_P(
    Codecs, Fixture,
    ::testing::Values(FixtureCase{"rgb24.bmp", TFormatId::Bmp, false, Kind::Pattern, 0},
                      FixtureCase{"rgba32.bmp", TFormatId::Bmp, true, Kind::AlphaPattern, 0},
                      FixtureCase{"pal8.bmp", TFormatId::Bmp, false, Kind::Pattern, 0},
                      FixtureCase{"rle8.bmp", TFormatId::Bmp, false, Kind::Pattern, 0},
                      FixtureCase{"rle4.bmp", TFormatId::Bmp, false, Kind::Pattern, 0},
                      FixtureCase{"rgb.jpg", TFormatId::Jpeg, false, Kind::Pattern, 12},
                      FixtureCase{"progressive.jpg", TFormatId::Jpeg, false, Kind::Pattern, 24},
                      FixtureCase{"cmyk.jpg", TFormatId::Jpeg, false, Kind::Pattern, 24},
                      FixtureCase{"gray.jpg", TFormatId::Jpeg, false, Kind::Gray, 12},
                      FixtureCase{"rgb24.png", TFormatId::Png, false, Kind::Pattern, 0},
                      FixtureCase{"png-named.jpg", TFormatId::Png, false, Kind::Pattern, 0},
                      FixtureCase{"rgba32.png", TFormatId::Png, true, Kind::AlphaPattern, 0},
                      // An alpha channel counts even when every pixel is opaque.
                      FixtureCase{"rgba32-opaque.png", TFormatId::Png, true, Kind::Pattern, 0},
                      FixtureCase{"pal8.png", TFormatId::Png, false, Kind::Pattern, 0},
                      FixtureCase{"pal8-trns.png", TFormatId::Png, true, Kind::BinaryAlpha, 0},
                      FixtureCase{"gray8.png", TFormatId::Png, false, Kind::Gray, 0},
                      FixtureCase{"rgb48.png", TFormatId::Png, false, Kind::Pattern, 0},
                      FixtureCase{"rgba64.png", TFormatId::Png, true, Kind::AlphaPattern, 0},
                      FixtureCase{"rgb.mng", TFormatId::Mng, false, Kind::Pattern, 0},
                      FixtureCase{"rgb.gif", TFormatId::Gif, false, Kind::Pattern, 0},
                      FixtureCase{"trans.gif", TFormatId::Gif, true, Kind::BinaryAlpha, 0},
                      FixtureCase{"ascii.pbm", TFormatId::Pbm, false, Kind::Bilevel, 0},
                      FixtureCase{"raw.pbm", TFormatId::Pbm, false, Kind::Bilevel, 0},
                      FixtureCase{"ascii.pgm", TFormatId::Pgm, false, Kind::Gray, 0},
                      FixtureCase{"raw.pgm", TFormatId::Pgm, false, Kind::Gray, 0},
                      FixtureCase{"raw16.pgm", TFormatId::Pgm, false, Kind::Gray, 0},
                      FixtureCase{"ascii.ppm", TFormatId::Ppm, false, Kind::Pattern, 0},
                      FixtureCase{"raw.ppm", TFormatId::Ppm, false, Kind::Pattern, 0},
                      FixtureCase{"rgb.jp2", TFormatId::Jpeg2000, false, Kind::Pattern, 0},
                      FixtureCase{"rgb.j2k", TFormatId::Jpeg2000, false, Kind::Pattern, 0},
                      FixtureCase{"rgba.jp2", TFormatId::Jpeg2000, true, Kind::AlphaPattern, 0},
                      FixtureCase{"gray.jp2", TFormatId::Jpeg2000, false, Kind::Gray, 0},
                      FixtureCase{"rgb.xpm", TFormatId::Xpm, false, Kind::Pattern, 0},
                      FixtureCase{"trans.xpm", TFormatId::Xpm, true, Kind::BinaryAlpha, 0}));

// Loads the same picture under the different orientation tags. Size and the two top corners
// together tell the eight orientations apart.
TEST(Codecs, ExifOrientationTurnsPhotosUpright)
{
    // The stored pattern's corners: red top left, white top right, black bottom left, #336699
    // bottom right. Each orientation names the two corners that end up on top.
    constexpr TColor32 red = 0xFFFF0000, white = 0xFFFFFFFF, black = 0xFF000000, blue = 0xFF336699;
    struct Case {
        const char* file;
        int w, h;
        TColor32 topLeft, topRight;
    };
    // Orientation 6 is shown after a quarter turn clockwise: the stored bottom left corner, black,
    // comes to the top left and the stored top left, red, to the top right. Orientations 5 to 8
    // swap the sides, 32x16 becoming 16x32.
    const Case cases[] = {
        {"orient-1.jpg", 32, 16, red, white},  {"orient-2.jpg", 32, 16, white, red},
        {"orient-3.jpg", 32, 16, blue, black}, {"orient-4.jpg", 32, 16, black, blue},
        {"orient-5.jpg", 16, 32, red, black},  {"orient-6.jpg", 16, 32, black, red},
        {"orient-7.jpg", 16, 32, blue, white}, {"orient-8.jpg", 16, 32, white, blue},
        {"orient-6.png", 2, 4, black, red},
    };
    for (const Case& c : cases) {
        TLoadedImage img;
        ASSERT_TRUE(LoadImageFile(kData + c.file, img)) << c.file;
        ASSERT_EQ(img.Bitmap.Width(), c.w) << c.file;
        ASSERT_EQ(img.Bitmap.Height(), c.h) << c.file;
        // The PNG is only 2 pixels wide, so a margin of 4 would fall outside it; its corner pixels
        // are read directly.
        const int m = c.w > 4 ? 4 : 0;  // the centre of an 8 x 8 block of the JPEGs
        EXPECT_LE(Distance(img.Bitmap.Pixel(m, m), c.topLeft), 12) << c.file;
        // Mirrors the margin from the right edge: at width 16 this is column 11, inside the last
        // block.
        EXPECT_LE(Distance(img.Bitmap.Pixel(c.w - 1 - m, m), c.topRight), 12) << c.file;
    }
}

TEST(Codecs, FilesOtherProgramsWriteOpenWhole)
{
    // Plain PBM whose bits run together: the same picture as with blanks.
    TLoadedImage spaced, packed;
    ASSERT_TRUE(LoadImageFile(kData + "ascii.pbm", spaced));
    ASSERT_TRUE(LoadImageFile(kData + "plain-noblanks.pbm", packed));
    EXPECT_EQ(packed.Bitmap, spaced.Bitmap);
    EXPECT_FALSE(packed.HasAlpha);

    // An MNG whose first image sits at (2, 1) on its 6 x 3 frame; the rest of the frame is clear.
    TLoadedImage mng;
    ASSERT_TRUE(LoadImageFile(kData + "defi-offset.mng", mng));
    // The 4x2 image at (2, 1) reaches exactly to the right and bottom edges of the frame, 2 + 4 =
    // 6 and 1 + 2 = 3.
    ASSERT_EQ(mng.Bitmap.Width(), 6);
    ASSERT_EQ(mng.Bitmap.Height(), 3);
    EXPECT_TRUE(mng.HasAlpha);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            // Lower bounds are enough, because the image ends where the frame does.
            const bool inside = x >= 2 && y >= 1;
            // Shifts back to the image's own coordinates: (5, 2) gives 1 * 4 + 3 = 7, the last
            // pattern entry. Outside, both color and alpha must be 0.
            EXPECT_EQ(mng.Bitmap.Pixel(x, y), inside ? kPattern[std::size_t((y - 1) * 4 + x - 2)] : 0u)
                << x << "," << y;
        }

    // A .dib without the file header is found by its content like any BMP.
    TLoadedImage dib;
    // Only the info header and what follows it are in the file, so the usual BM signature is not
    // there to go by.
    ASSERT_TRUE(LoadImageFile(kData + "../own/dib_pal8.dib", dib));
    EXPECT_EQ(dib.Format->Id, TFormatId::Bmp);
    EXPECT_EQ(dib.Bitmap.Width(), 4);
    EXPECT_EQ(dib.Bitmap.Pixel(0, 0), 0xFFFF0000u);

    // A first GIF frame at (1, 0) on a 3 x 1 screen: the canvas grows to 5 x 2 and holds it all.
    TLoadedImage gif;
    ASSERT_TRUE(LoadImageFile(kData + "frame-outside-screen.gif", gif));
    // The frame starts at column 1 and is 4 wide and 2 high, which needs 1 + 4 = 5 columns and 2
    // rows.
    ASSERT_EQ(gif.Bitmap.Width(), 5);
    ASSERT_EQ(gif.Bitmap.Height(), 2);
    // The whole pattern has to appear one column to the right; column 0 lies beside the frame and
    // is not compared.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gif.Bitmap.Pixel(1 + i % 4, i / 4), kPattern[std::size_t(i)]) << i;
}

TEST(Codecs, UnusualAndDamagedFilesShowWhatTheyHold)
{
    // A comment right after PPM's magic number, no blank between: the picture of raw.ppm.
    TLoadedImage comment, raw;
    ASSERT_TRUE(LoadImageFile(kData + "comment-after-magic.ppm", comment));
    ASSERT_TRUE(LoadImageFile(kData + "raw.ppm", raw));
    EXPECT_EQ(comment.Bitmap, raw.Bitmap);

    // A GIF without any colour table: the transparent index is clear, the other one black.
    TLoadedImage gif;
    ASSERT_TRUE(LoadImageFile(kData + "no-color-table.gif", gif));
    EXPECT_TRUE(gif.HasAlpha);
    // The indexes form a checkerboard. Pixel 0 is even and black, pixel 1 clear; pixel 4 starts
    // the second row with 4 + 1 = 5, odd, so it is clear.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gif.Bitmap.Pixel(i % 4, i / 4), (i + i / 4) % 2 ? 0u : 0xFF000000u) << i;

    // A JPEG cut off in its scan with a stray frame header behind: the top shows, the rest grey.
    TLoadedImage jpg;
    ASSERT_TRUE(LoadImageFile(kData + "damaged.jpg", jpg));
    ASSERT_EQ(jpg.Bitmap.Width(), 32);
    ASSERT_EQ(jpg.Bitmap.Height(), 16);
    EXPECT_FALSE(jpg.HasAlpha);
    // The middle of the first block, which comes before the cut and so still has its color, within
    // the usual JPEG tolerance.
    EXPECT_LE(Distance(jpg.Bitmap.Pixel(4, 4), 0xFFFF0000), 12);
    // Lies in the last block, for which there is no data. The comparison is exact because this
    // grey is a fill value and not a decoded color.
    EXPECT_EQ(jpg.Bitmap.Pixel(28, 12), 0xFF808080u);
}

// What the header says is what decoding gives, for every fixture; and where decoding refuses a
// file (cut off, beyond the budget) the header refuses it as well.
TEST(Codecs, HeaderInfoAgreesWithDecoding)
{
    // Counts the loaded files with HeaderOnly set, so that the test cannot pass by finding hardly
    // any fixtures to compare.
    int headerOnly = 0;
    // Walks whole folders instead of a list, so a fixture added for another test is checked here
    // too, broken ones included.
    for (const std::string folder : {"codecs", "own"}) {
        for (const auto& entry : fs::directory_iterator(std::string(HUEBENCH_TEST_DATA) + "/" + folder)) {
            const std::string file = entry.path().string();
            TLoadedImage img;
            TFileInfo info;
            const bool loaded = LoadImageFile(file, img);
            // Works in both directions: the header may neither refuse a file that decodes nor
            // accept one that does not.
            ASSERT_EQ(ReadImageFileInfo(file, info), loaded) << file;
            if (!loaded)
                continue;
            // Compares addresses: both calls must point to the same registry entry.
            EXPECT_EQ(info.Format, img.Format) << file;
            EXPECT_EQ(info.Image.Width, img.Bitmap.Width()) << file;
            EXPECT_EQ(info.Image.Height, img.Bitmap.Height()) << file;
            EXPECT_EQ(info.Image.HasAlpha, img.HasAlpha) << file;
            const TFormatId id = img.Format->Id;
            // The flag must be set for exactly these six formats and clear for all the others. A
            // format whose reader changes in this respect needs a change here.
            EXPECT_EQ(info.HeaderOnly, id == TFormatId::Png || id == TFormatId::Jpeg ||
                                           id == TFormatId::Gif || id == TFormatId::Pbm ||
                                           id == TFormatId::Pgm || id == TFormatId::Ppm)
                << file;
            headerOnly += info.HeaderOnly;
        }
    }
    EXPECT_GT(headerOnly, 30);
}

// The program's own message is the only one: no library writes to stderr about a broken file.
TEST(Codecs, BrokenFilesFailWithoutAWordOnStderr)
{
    const fs::path log = fs::temp_directory_path() / ("huebench-stderr-" + std::to_string(::getpid()));
    // Sends text that is still buffered to the real stderr, so that it does not end up in the log.
    std::fflush(stderr);
    // The redirection works on descriptor 2 itself, because a C library can write there without
    // passing through a C++ stream. The copy is what stderr is restored from.
    const int saved = ::dup(2);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);
    // Uses EXPECT inside the loop: an ASSERT would return from the test with stderr still pointing
    // at the log.
    for (const char* name : {"truncated.png", "truncated.jpg", "truncated.bmp", "truncated.gif",
                             "truncated.jp2", "truncated.ppm", "huge.png", "short-data.gif"}) {
        TLoadedImage img;
        EXPECT_FALSE(LoadImageFile(kData + name, img)) << name;
    }
    // Buffered text has to reach the log before descriptor 2 is switched back, or it would escape
    // the check.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::ifstream in(log);
    // Read completely before the file is removed; whatever was written shows up in the failure
    // message.
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(log);
    EXPECT_EQ(said, "");
}

TEST(Codecs, BrokenOrOversizedFilesAreRefusedAndLeaveTheTargetAlone)
{
    // Each file is tried with a target that already holds an image, to show that a failed load
    // changes nothing in it.
    for (const char* name : {"truncated.png", "truncated.jpg", "truncated.bmp", "truncated.gif",
                             "truncated.jp2", "truncated.ppm", "garbage.bin", "empty.bin", "huge.png",
                             "huge.bmp", "huge.gif", "short-data.gif", "huge.ppm", "no-such-file.png"}) {
        TLoadedImage img;
        // A recognisable old content: one pixel of a color no fixture check uses, with HasAlpha
        // set. Size, pixel and flag must all outlast the failed load.
        img.Bitmap.SetSize(1, 1, 0xFF123456);
        img.HasAlpha = true;
        EXPECT_FALSE(LoadImageFile(kData + name, img)) << name;
        EXPECT_EQ(img.Bitmap.Width(), 1) << name;
        EXPECT_EQ(img.Bitmap.Pixel(0, 0), 0xFF123456u) << name;
        EXPECT_TRUE(img.HasAlpha) << name;
    }
    TLoadedImage img;
    // Unlike no-such-file.png this path exists, and it has to fail all the same.
    EXPECT_FALSE(LoadImageFile(kData, img));  // a folder
}

TEST(Codecs, FormatHasAlphaFollowsTheFormatNotThePixels)
{
    struct Case {
        TPixelFormat Format;
        std::vector<TColor32> Palette;
        bool Want;
    };
    // For an indexed image the palette decides: a single entry below full alpha is enough, as 0xFE
    // shows, while an empty palette means no alpha. For the others the pixel format alone gives
    // the answer.
    const Case cases[] = {
        {TPixelFormat::Unknown, {}, false},
        {TPixelFormat::Gray, {}, false},
        {TPixelFormat::Rgb, {}, false},
        {TPixelFormat::Cmyk, {}, false},
        {TPixelFormat::FloatRgb, {}, false},
        {TPixelFormat::GrayAlpha, {}, true},
        {TPixelFormat::Rgba, {}, true},
        {TPixelFormat::FloatRgba, {}, true},
        {TPixelFormat::Indexed, {0xFF000000, 0xFFFFFFFF}, false},
        {TPixelFormat::Indexed, {0xFF000000, 0xFEFFFFFF}, true},
        {TPixelFormat::Indexed, {}, false},
    };
    for (const Case& c : cases) {
        TImageRecord r;
        r.Format = c.Format;
        r.Palette = c.Palette;
        r.Width = r.Height = 1;
        r.Pixels = {0xFFFFFFFF};  // opaque pixels never decide
        EXPECT_EQ(FormatHasAlpha(r), c.Want) << int(c.Format) << " palette " << c.Palette.size();
    }
}

TEST(Codecs, DialogFiltersAndExtensionLookups)
{
    // The six types first, at the indexes a stored "Format" setting means.
    EXPECT_EQ(
        SaveDialogFilter().rfind(
            "Windows Bitmap Image (*.bmp;*.dib)|*.bmp;*.dib|Joint Photographic Experts Group Image "
            "(*.jpg;*.jpeg;*.jfif;*.jpe;*.jif)|*.jpg;*.jpeg;*.jfif;*.jpe;*.jif|Portable Network Graphics "
            "(*.png)|*.png|Graphics Interchange Format (*.gif)|*.gif|Truevision Targa Image (*.tga)|*.tga|"
            "Photoshop Image (*.psd;*.pdd)|*.psd;*.pdd|",
            0),
        0u);
    // Stands twice in the first entry of the open filter, once in brackets for the reader and once
    // as the pattern. The order of the extensions counts.
    const std::string all =
        "*.bmp;*.dib;*.jpg;*.jpeg;*.jfif;*.jpe;*.jif;*.png;*.mng;*.jng;*.gif;*.dds;*.tga;*.pbm;*.pgm;*.ppm;"
        "*.pam;*.pfm;*.hdr;*.jp2;*.j2k;*.j2c;*.jpx;*.jpc;*.psd;*.pdd;*.pcx;*.xpm;*.webp;*.avif;*.tif;*.tiff;"
        "*.heic;*.heif";
    const std::string open = OpenDialogFilter();
    EXPECT_EQ(
        open.rfind("All Images (" + all + ")|" + all + "|Windows Bitmap Image (*.bmp;*.dib)|*.bmp;*.dib|", 0),
        0u);
    // The bars around the text make it match whole entries and also fix that JPEG 2000 follows
    // directly after Radiance.
    EXPECT_NE(open.find("|Radiance HDR/RGBE (*.hdr)|*.hdr|JPEG 2000 Image (*.jp2;*.j2k;*.j2c;*.jpx;*.jpc)|"),
              std::string::npos);
    EXPECT_NE(open.find("|X Window Pixmap (*.xpm)|*.xpm|"), std::string::npos);
    // An entry is a description and a pattern, and all parts are joined by bars. All Images and
    // the 22 formats make 23 entries, 46 parts and so 45 bars; a new format changes the number.
    EXPECT_EQ(std::count(open.begin(), open.end(), '|'), 2 * 23 - 1);

    // Indexes count from 1, and 0 means that there is no such save type. Case does not matter, the
    // dot is required, and .jp finds nothing although .jpg begins with it.
    const std::pair<const char*, int> indexes[] = {
        {".PNG", 3}, {".jpeg", 2}, {".pdd", 6}, {".dds", 0}, {".jp", 0},  {"", 0},
        {".bmp", 1}, {".dib", 1},  {".gif", 4}, {".tga", 5}, {".jif", 2}, {"png", 0},
    };
    for (auto [ext, want] : indexes)
        EXPECT_EQ(FindSaveFilterIndex(ext), want) << ext;

    // nullptr stands for a name without a writer. Only the last part of the path counts, so
    // dir.png/noext has no extension, and a dot with nothing after it is none either.
    const std::pair<const char*, const TFormatInfo*> writers[] = {
        {"a.PNG", &FormatInfo(TFormatId::Png)},
        {"dir/b.dib", &FormatInfo(TFormatId::Bmp)},
        {"c.JFIF", &FormatInfo(TFormatId::Jpeg)},
        {"d.pdd", &FormatInfo(TFormatId::Psd)},
        {"e.tga", &FormatInfo(TFormatId::Tga)},
        {"f.gif", &FormatInfo(TFormatId::Gif)},
        {"g.dds", nullptr},
        {"h.jp2", nullptr},
        {"noext", nullptr},
        {"dir.png/noext", nullptr},
        {"dot.", nullptr},
    };
    for (auto [name, want] : writers)
        EXPECT_EQ(FindWriteFormatByFileName(name), want) << name;
}

// --- writers ---------------------------------------------------------------------------------

TBitmap32 PatternBitmap(bool alpha, int scale = 1)
{
    // Each pattern pixel becomes a block of scale by scale. At scale 8 the bitmap is 32x16, and
    // (20, 9) takes entry 1 * 4 + 2 = 6.
    TBitmap32 b(4 * scale, 2 * scale);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, (alpha ? kAlphaPattern : kPattern)[std::size_t((y / scale) * 4 + x / scale)]);
    return b;
}

// A smooth image with far more than 256 colours.
TBitmap32 Gradient()
{
    // The largest values are 63 * 4 = 252 and 126 * 2 = 252, so no channel wraps, and each of the
    // 4096 pixels has a color of its own.
    TBitmap32 b(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            b.SetPixel(x, y,
                       MakeColor32(std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t((x + y) * 2)));
    return b;
}

// A file that cannot be opened gives an empty vector, so callers notice it by the size.
std::vector<std::uint8_t> ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A directory of its own for one test, removed with its contents when the object goes out of
// scope, also after a failed ASSERT.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/huebench-codecs-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Entries cannot be removed from a directory without write permission, which one test
        // takes away. The error_code forms are used because a destructor must not throw.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    // Returns a string, the form in which the tests pass file names on. The name may contain a
    // folder, which is not created.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Counts every entry, so a temporary file left by a save shows up as one too many.
    std::size_t Count() const
    {
        return std::size_t(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// ImageMagick's reading of a file's first image (a PSD also lists its layer) as 8-bit RGBA, or empty when it
// is not installed.
std::vector<std::uint8_t> ReadWithImageMagick(const std::string& file)
{
    if (!fs::exists("/usr/bin/convert"))
        return {};
    // The output is bare pixels, four bytes each without a header, so its size alone tells whether
    // the whole image was read.
    const std::string out = file + ".rgba";
    // The single quotes keep the shell from taking [0] as a file name pattern.
    const std::string cmd = "/usr/bin/convert '" + file + "[0]' -depth 8 RGBA:'" + out + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    auto bytes = ReadFile(out);
    // Removed again so that the directory holds only what the tested code wrote.
    fs::remove(out);
    return bytes;
}

struct WriteCase {
    const char* Name;
    bool Alpha;
    // Above 0 also marks the format as lossy, for which the test draws 8x8 blocks and compares
    // only one pixel in each.
    int Tolerance;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.Name << (c.Alpha ? " alpha" : "");
}

class RoundTrip : public ::testing::TestWithParam<WriteCase> {};

// Saves the pattern, then reads the file with our own loader and with ImageMagick. The second
// reader is there to catch a mistake that our writer and reader have in common.
TEST_P(RoundTrip, ReadsBackTheSamePixelsHereAndInImageMagick)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    const std::string file = dir / c.Name;
    const bool lossy = c.Tolerance > 0;
    const TBitmap32 src = PatternBitmap(c.Alpha, lossy ? 8 : 1);
    std::string error;
    const TSaveResult result = SaveImageAs(file, src, c.Alpha, TSaveOptions{}, &error);
    ASSERT_EQ(result, TSaveResult::Ok) << error;

    TLoadedImage back;
    ASSERT_TRUE(LoadImageFile(file, back));
    // The file must carry exactly what the caller's alpha argument said.
    EXPECT_EQ(back.HasAlpha, c.Alpha);
    ASSERT_EQ(back.Bitmap.Width(), src.Width());
    ASSERT_EQ(back.Bitmap.Height(), src.Height());
    const auto im = ReadWithImageMagick(file);
    // Without /usr/bin/convert the vector is empty, so this check needs ImageMagick installed. The
    // same size test guards the reads from im further down.
    EXPECT_EQ(im.size(), std::size_t(src.Width() * src.Height() * 4))
        << "ImageMagick could not read " << c.Name;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            // At 8x8 blocks only the pixel at offset 4, 4 of each is compared: (12, 4) is, (8, 4)
            // is not.
            if (lossy && (x % 8 != 4 || y % 8 != 4))
                continue;
            // An image saved without alpha must come back fully opaque, whatever its alpha bytes
            // were.
            const TColor32 want = src.Pixel(x, y) | (c.Alpha ? 0 : 0xFF000000u);
            EXPECT_LE(Distance(back.Bitmap.Pixel(x, y), want), c.Tolerance) << x << "," << y;
            if (im.size() == std::size_t(src.Width() * src.Height() * 4)) {
                // Rows follow each other without padding, four bytes to a pixel in the order red,
                // green, blue, alpha.
                const std::uint8_t* p = &im[std::size_t(y * src.Width() + x) * 4];
                const TColor32 theirs = MakeColor32(p[0], p[1], p[2], p[3]);
                EXPECT_LE(Distance(theirs, want), c.Tolerance) << "ImageMagick at " << x << "," << y;
            }
        }
}

// JPEG and GIF have no alpha row, as their writers compose a transparent image over the
// background.
INSTANTIATE_TEST_SUITE_P(Codecs, RoundTrip,
                         ::testing::Values(WriteCase{"out.bmp", false, 0}, WriteCase{"out.bmp", true, 0},
                                           WriteCase{"out.png", false, 0}, WriteCase{"out.png", true, 0},
                                           WriteCase{"out.jpg", false, 12}, WriteCase{"out.gif", false, 0},
                                           WriteCase{"out.tga", false, 0}, WriteCase{"out.tga", true, 0},
                                           WriteCase{"out.psd", false, 0}, WriteCase{"out.psd", true, 0}));

// PNG colour type, from the IHDR chunk.
int PngColorType(const std::vector<std::uint8_t>& png)
{
    // The 8-byte signature, the chunk's length and type, width, height and the bit depth take 8 +
    // 8 + 8 + 1 = 25 bytes, so the color type is byte 25. A shorter file gives -1.
    return png.size() > 25 ? png[25] : -1;
}

TEST(Codecs, OpaqueImagesAreWrittenWithoutAlphaAndTransparentOnesWithIt)
{
    TempDir dir;
    // The same transparent bitmap is saved both ways, so only the alpha argument can make the
    // difference.
    const TBitmap32 img = PatternBitmap(true);
    ASSERT_EQ(SaveImageAs(dir / "opaque.png", img, false, {}), TSaveResult::Ok);
    ASSERT_EQ(SaveImageAs(dir / "alpha.png", img, true, {}), TSaveResult::Ok);
    // In PNG, 2 is RGB without alpha and 6 is RGB with alpha.
    EXPECT_EQ(PngColorType(ReadFile(dir / "opaque.png")), 2);
    EXPECT_EQ(PngColorType(ReadFile(dir / "alpha.png")), 6);
    ASSERT_EQ(SaveImageAs(dir / "opaque.bmp", img, false, {}), TSaveResult::Ok);
    ASSERT_EQ(SaveImageAs(dir / "alpha.bmp", img, true, {}), TSaveResult::Ok);
    // Byte 28 is the low byte of the bits per pixel: 14 bytes of file header and 14 into the info
    // header.
    EXPECT_EQ(ReadFile(dir / "opaque.bmp")[28], 24);
    EXPECT_EQ(ReadFile(dir / "alpha.bmp")[28], 32);
}

TEST(Codecs, JpegAndGifOfATransparentImageAreComposedOverTheBackground)
{
    TempDir dir;
    TBitmap32 img(16, 16, 0x80FF0000);  // half-transparent red
    TSaveOptions opt;
    opt.Background = 0xFF0000FF;  // blue
    for (const char* name : {"a.gif", "a.jpg"}) {
        ASSERT_EQ(SaveImageAs(dir / name, img, true, opt), TSaveResult::Ok) << name;
        TLoadedImage back;
        ASSERT_TRUE(LoadImageFile(dir / name, back));
        EXPECT_FALSE(back.HasAlpha);
        // Alpha 0x80 keeps 128/255 of the red and lets 127/255 of the blue through, which makes
        // 0x80 and 0x7F. The GIF must hit this exactly, since one color always fits its palette.
        EXPECT_LE(Distance(back.Bitmap.Pixel(8, 8), 0xFF80007F), std::string(name) == "a.jpg" ? 6 : 0)
            << name;
    }
    // Without transparency the alpha bytes are ignored, not composed.
    ASSERT_EQ(SaveImageAs(dir / "b.gif", img, false, opt), TSaveResult::Ok);
    TLoadedImage back;
    ASSERT_TRUE(LoadImageFile(dir / "b.gif", back));
    // Pure red, with no blue mixed in: 0x80FF0000 just gets full alpha when the argument says
    // there is no transparency.
    EXPECT_EQ(back.Bitmap.Pixel(0, 0), 0xFFFF0000u);
}

// Flat areas, a gradient and noise in one picture, so that every row filter gets its turn.
TBitmap32 MixedPicture(bool alpha)
{
    TBitmap32 b(97, 80);
    // A fixed seed gives the same picture in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // The multiplication is meant to wrap; for an unsigned type this is well defined.
            seed = seed * 1664525u + 1013904223u;
            // Rows 0 to 19 are flat, 20 to 49 a gradient and 50 to 79 noise. The noise fills the
            // alpha byte too.
            TColor32 c = y < 20   ? 0xFF2B5797u
                         : y < 50 ? MakeColor32(std::uint8_t(x * 2), std::uint8_t(y * 3), 9)
                                  : seed;
            // A PNG without alpha is read back as opaque, so the source has to be opaque for the
            // exact comparison to hold.
            if (!alpha)
                c |= 0xFF000000u;
            b.SetPixel(x, y, c);
        }
    return b;
}

TEST(Codecs, PngWriterRoundTripsExactlyAtEveryLevel)
{
    // Tries the writer at a low, the default and a high level. Compression may change the size of
    // the file, but never a pixel.
    for (bool alpha : {false, true})
        for (int level : {1, kPngDefaultLevel, 12}) {
            const TBitmap32 src = MixedPicture(alpha);
            const auto png = EncodePng(src, alpha, level, nullptr);
            TLoadedImage back;
            ASSERT_TRUE(LoadImageFromMemory(png, back)) << alpha << " " << level;
            EXPECT_EQ(back.HasAlpha, alpha);
            EXPECT_EQ(back.Bitmap, src) << alpha << " " << level;
        }
}

TEST(Codecs, PngWriterJoinsItsBandsIntoOneStream)
{
    // Rows are deflated in bands of about 1 MB apart from each other and joined: a picture of
    // several bands must make one zlib stream that inflates whole with the right checksum, and
    // come back exact.
    TBitmap32 src(1500, 1400);
    std::uint32_t seed = 99;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Tiles of 500x100 pixels, shifted by one kind in each row of tiles: at x 500, y 100
            // the sum is 1 + 1 = 2, noise. So the kind of data changes many times down the
            // picture.
            const int part = (y / 100 + x / 500) % 3;  // flat, gradient, noise
            src.SetPixel(x, y,
                         part == 0   ? 0x802B5797u
                         : part == 1 ? MakeColor32(std::uint8_t(x), std::uint8_t(y), 9, std::uint8_t(x + y))
                                     : seed);
        }
    for (bool alpha : {false, true}) {
        TBitmap32 want = src;
        if (!alpha)
            for (int y = 0; y < want.Height(); ++y)
                for (int x = 0; x < want.Width(); ++x)
                    want.SetPixel(x, y, want.Pixel(x, y) | 0xFF000000u);
        const auto png = EncodePng(want, alpha, kPngDefaultLevel, nullptr);
        std::vector<std::uint8_t> idat;
        // Skips the 8-byte signature and walks the chunks to collect the data of all IDAT ones,
        // which together form the zlib stream. The condition makes sure that length and type can
        // be read.
        for (std::size_t at = 8; at + 8 <= png.size();) {
            const std::size_t len = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 |
                                    std::size_t(png[at + 2]) << 8 | png[at + 3];
            if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
                idat.insert(idat.end(), png.begin() + std::ptrdiff_t(at + 8),
                            png.begin() + std::ptrdiff_t(at + 8 + len));
            // Four bytes each for length, type and checksum come on top of the data.
            at += 12 + len;
        }
        // Each row has a filter byte before its pixels. With alpha this is 1400 * (1500 * 4 + 1) =
        // 8401400 bytes and without it 6301400, so both cases fill several bands.
        const std::size_t rows =
            std::size_t(want.Height()) * (std::size_t(want.Width()) * (alpha ? 4 : 3) + 1);
        // One byte more than needed, so that a stream one byte too long shows in size.
        std::vector<std::uint8_t> raw(rows + 1);
        uLongf size = uLongf(raw.size());
        // uncompress also compares the checksum at the end of the stream, so Z_OK means that the
        // joined checksum fits the joined data.
        EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK) << alpha;
        EXPECT_EQ(size, rows) << alpha;
        TLoadedImage back;
        ASSERT_TRUE(LoadImageFromMemory(png, back)) << alpha;
        EXPECT_EQ(back.Bitmap, want) << alpha;
    }
}

// Counts the reports of a long decode or encode, and stops it at the first when asked to.
class TCountingProgress : public TProgress {
public:
    explicit TCountingProgress(bool stop) : stop_(stop) {}
    // Returning false asks the running work to stop. With stop_ set this happens at the first
    // call.
    bool Report(double done) override
    {
        // Must come before Last is updated. Equal values in a row are allowed; a step back or a
        // value above 1.0 clears the flag for good.
        Monotonic = Monotonic && done >= Last && done <= 1.0;
        Last = done;
        ++Calls;
        return !stop_;
    }
    int Calls = 0;
    double Last = 0;
    bool Monotonic = true;

private:
    bool stop_;
};

TEST(Codecs, LongDecodesAndEncodesReportProgressAndStopWhenAsked)
{
    TBitmap32 big(300, 400);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.SetPixel(x, y, MakeColor32(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)));
    // A raw PPM put together by hand: a text header, then three bytes for each pixel.
    std::string ppm = "P6\n300 400\n255\n";
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) {
            const TColor32 c = big.Pixel(x, y);
            // The casts keep the low byte of each shift, giving red, green, blue; alpha is
            // dropped.
            ppm += {char(c >> 16), char(c >> 8), char(c)};
        }
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"png", EncodePng(big, false)},
        {"jpeg", EncodeJpeg(big, 90, false)},
        {"progressive jpeg", EncodeJpeg(big, 90, true)},
        {"gif", EncodeGif(big, false)},
        {"ppm", std::vector<std::uint8_t>(ppm.begin(), ppm.end())},
    };
    for (const auto& [name, bytes] : files) {
        TCountingProgress going(false), stopping(true);
        TLoadedImage img;
        // The full load comes first: it fills img, which the stopped load below must leave as it
        // is.
        ASSERT_TRUE(LoadImageFromMemory(bytes, img, &going)) << name;
        // More than one call shows that progress is reported during the work and not just at its
        // end.
        EXPECT_GT(going.Calls, 1) << name;
        EXPECT_TRUE(going.Monotonic) << name;
        EXPECT_FALSE(LoadImageFromMemory(bytes, img, &stopping)) << name;
        // Exactly one call: after the false answer the decoder must not report again.
        EXPECT_EQ(stopping.Calls, 1) << name;
        EXPECT_EQ(img.Bitmap.Width(), 300) << name;  // the earlier load stays
    }
    for (const char* ext : {"png", "jpg"}) {
        TCountingProgress going(false), stopping(true);
        const TFormatInfo& f = *FindWriteFormatByFileName(std::string("x.") + ext);
        EXPECT_FALSE(EncodeImage(f, big, false, {}, &going).empty()) << ext;
        EXPECT_GT(going.Calls, 1) << ext;
        // A stopped encode returns no bytes at all, so the caller cannot mistake a partial file
        // for a whole one.
        EXPECT_TRUE(EncodeImage(f, big, false, {}, &stopping).empty()) << ext;
    }
}

TEST(Codecs, JpegQualityAndProgressiveOptions)
{
    const TBitmap32 img = Gradient();
    auto encode = [&](int q, bool progressive) {
        TSaveOptions o;
        o.JpegQuality = q;
        o.JpegProgressive = progressive;
        return EncodeImage(FormatInfo(TFormatId::Jpeg), img, false, o);
    };
    // Start-of-frame marker: C0 baseline, C2 progressive.
    auto hasMarker = [](const std::vector<std::uint8_t>& v, std::uint8_t m) {
        // Writing i + 1 < size keeps an empty vector from wrapping the bound. In the scan data an
        // FF byte is followed by 00 or a restart marker, so C0 and C2 do not turn up there by
        // chance.
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            if (v[i] == 0xFF && v[i + 1] == m)
                return true;
        return false;
    };
    const auto base = encode(90, false), prog = encode(90, true);
    EXPECT_TRUE(hasMarker(base, 0xC0));
    EXPECT_FALSE(hasMarker(base, 0xC2));
    EXPECT_TRUE(hasMarker(prog, 0xC2));
    EXPECT_LT(encode(1, false).size(), encode(100, false).size());
    EXPECT_FALSE(encode(0, false).empty());  // out of range is clamped, not refused
}

// Noise at quality 100 makes a file several times the writer's first guess of the size: it grows
// its buffer on the way, and the file comes out whole.
TEST(Codecs, JpegLargerThanItsFirstBufferComesOutWhole)
{
    TBitmap32 noise(300, 400);
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.Height(); ++y)
        for (int x = 0; x < noise.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short periods, so they are shifted
            // out; this also frees the top byte for alpha.
            noise.SetPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(noise, 100, false);
    // Makes sure that the picture still tests something: a small file could fit the first buffer.
    // The limit is about 1.7 bytes for each of the 120000 pixels.
    ASSERT_GT(jpeg.size(), std::size_t(200000));
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);  // ends with its end-of-image marker
    EXPECT_EQ(jpeg.back(), 0xD9);
    TDecodedBitmap back;
    ASSERT_TRUE(DecodeJpegBitmap(jpeg, back, nullptr));
    ASSERT_EQ(back.Bitmap.Width(), 300);
    ASSERT_EQ(back.Bitmap.Height(), 400);
    // The brightness survives (the colour of noise does not: chroma is kept at half resolution).
    auto luma = [](TColor32 c) {
        // The weights add up to 256, so after the shift white gives 255 and black 0.
        return (77 * int((c >> 16) & 0xFF) + 150 * int((c >> 8) & 0xFF) + 29 * int(c & 0xFF)) >> 8;
    };
    long long error = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            error += std::abs(luma(back.Bitmap.Pixel(x, y)) - luma(noise.Pixel(x, y)));
    // The mean difference in brightness must stay below 3 of 255 steps. Noise that was lost or
    // displaced on the way would push it far above that.
    EXPECT_LT(double(error) / (300.0 * 400), 3.0);
}

TEST(Codecs, GifKeepsSmallPalettesExactlyAndQuantisesRichImagesWell)
{
    std::vector<TColor32> palette;
    std::vector<std::uint8_t> indexes;
    // 300 pixels wide with 256 colors: the last 44 pixels repeat the first 44, so the palette must
    // recognise duplicates.
    TBitmap32 few(300, 1);
    for (int x = 0; x < 300; ++x)
        few.SetPixel(x, 0, MakeColor32(std::uint8_t(x % 256), 7, 9));  // exactly 256 colours
    ASSERT_TRUE(ExactPalette(few, palette, indexes));
    EXPECT_EQ(palette.size(), 256u);
    // Pixel 299 had the color of pixel 43, so none of the 256 is lost and this one is the 257th,
    // too many for an exact palette.
    few.SetPixel(299, 0, 0xFF010203);
    EXPECT_FALSE(ExactPalette(few, palette, indexes));

    const TBitmap32 rich = Gradient();
    // The gradient has 4096 colors and must be reduced to 256, with and without dithering.
    for (bool dither : {false, true}) {
        const auto gif = EncodeGif(rich, dither);
        TLoadedImage back;
        ASSERT_TRUE(LoadImageFromMemory(gif, back));
        // Mean error over the image stays small with either mode.
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int i = 0; i < 3; ++i)
                    sum += std::abs(Channel(back.Bitmap.Pixel(x, y), i) - Channel(rich.Pixel(x, y), i));
        // The average over all pixels and channels, in steps of 255. Single pixels may be further
        // off, above all with dithering.
        EXPECT_LT(sum / (64 * 64 * 3), 4.0) << "dither " << dither;
    }
}

TEST(Codecs, FailedSavesReportAndNeverDamageTheExistingFile)
{
    TempDir dir;
    const std::string target = dir / "keep.png";
    {
        // The stream is a temporary and is closed at the end of the statement, so the text is on
        // disk before the first save.
        std::ofstream(target, std::ios::binary) << "previous contents";
    }
    const TBitmap32 img = PatternBitmap(false);
    std::string error;

    // Unknown or read-only extension: nothing written.
    EXPECT_EQ(SaveImageAs(dir / "x.dds", img, false, {}, &error), TSaveResult::UnknownFormat);
    // A name without an extension is treated like one whose format cannot be written.
    EXPECT_EQ(SaveImageAs(dir / "x", img, false, {}, &error), TSaveResult::UnknownFormat);
    // Nothing to encode.
    EXPECT_EQ(SaveImageAs(target, TBitmap32(), false, {}, &error), TSaveResult::EncodeFailed);
    // A folder that does not exist.
    EXPECT_EQ(SaveImageAs(dir / "missing/x.png", img, false, {}, &error), TSaveResult::WriteFailed);
    EXPECT_FALSE(error.empty());
    if (::geteuid() != 0) {  // root writes anywhere
        // The target itself stays writable, but no new file can be made in the folder. The save
        // has to fail because it does not write into the old file directly.
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(SaveImageAs(target, img, false, {}, &error), TSaveResult::WriteFailed);
        // Given back at once, because the successful save below needs to write in this folder.
        fs::permissions(dir.Path(), fs::perms::owner_all);
    }
    // Read after all the failed saves, so it covers both the empty bitmap and the locked folder.
    const auto kept = ReadFile(target);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous contents");
    EXPECT_EQ(dir.Count(), 1u);  // no temporary file left behind

    // A successful save replaces the file.
    ASSERT_EQ(SaveImageAs(target, img, false, {}, &error), TSaveResult::Ok) << error;
    TLoadedImage back;
    ASSERT_TRUE(LoadImageFile(target, back));
    // Still one entry: the temporary file has taken the place of the old one and is not left
    // beside it.
    EXPECT_EQ(dir.Count(), 1u);
}

}  // namespace
}  // namespace huebench
