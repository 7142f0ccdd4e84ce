/*
 * Builds BMP streams in memory and checks how they are decoded, encoded and saved to disk. A
 * TBmpLayout describes a stream part by part, Build turns it into bytes, and the pixels DecodeBmp
 * returns are compared with a written-out list, so the decoder is tested on bytes the encoder had
 * no part in. The writer tests go the other way, from a bitmap through the encoder and back. The
 * file tests run in a directory that FileTest makes and removes around each of them, and they also
 * count what is left there after success and after failure.
 */
#include "imaging/bmp.h"
#include "imaging/file_io.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace huebench {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low byte first, as BMP does, and drops everything above 16 bits. Put32 builds on it:
// 0x11223344 becomes 44 33 22 11.
void Put16(Bytes& v, std::uint32_t x)
{
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void Put32(Bytes& v, std::uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A BMP built field by field, the way other programs write them.
struct TBmpLayout {
    // A case names only the fields it is about, in the order declared here, and the rest keep
    // these defaults: a 40-byte header, 24 bits, no compression.
    std::uint32_t infoSize = 40;
    // A negative height means the top row is stored first; a positive one means the bottom row is.
    std::int32_t width = 0, height = 0;
    int bpp = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};    // inside a V4/V5 header, or after a 40-byte one
    // Written as 0x00RRGGBB; low byte first, that gives the stored order blue, green, red, 0.
    std::vector<std::uint32_t> palette = {};  // 4-byte entries
    // Build adds no padding, so each case spells it out. A run-length case puts its whole code
    // stream into one entry.
    std::vector<Bytes> rows = {};             // as stored, padding included
};

// Joins the 14-byte file header, the info header, masks or palette, and the rows. Nothing is
// checked for sense: the tests of bad input need headers that contradict their data.
Bytes Build(const TBmpLayout& s)
{
    Bytes info;
    Put32(info, s.infoSize);
    Put32(info, std::uint32_t(s.width));
    Put32(info, std::uint32_t(s.height));
    Put16(info, 1);
    Put16(info, std::uint32_t(s.bpp));
    Put32(info, s.compression);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    // The real number of entries is stated, so a palette of 2 for 8 bits is a declared short
    // palette and not a cut-off one.
    Put32(info, std::uint32_t(s.palette.size()));
    Put32(info, 0);
    Bytes extra;
    // A header longer than 40 bytes has its masks at byte 40, which is just where info ends at
    // this point. After a 40-byte header they follow as separate data, ahead of the palette.
    for (std::uint32_t m : s.masks)
        Put32(s.infoSize > 40 ? info : extra, m);
    // Fills a V4 or V5 header with zeros up to its stated size, and cuts the fields short for a
    // stated size of 20.
    info.resize(s.infoSize, 0);
    for (std::uint32_t p : s.palette)
        Put32(extra, p);
    Bytes out = {'B', 'M'};
    std::size_t pixels = 0;
    for (const Bytes& r : s.rows)
        pixels += r.size();
    // The pixels start after everything before them: without masks or palette at 14 + 40 = 54.
    const std::uint32_t offset = std::uint32_t(14 + info.size() + extra.size());
    Put32(out, std::uint32_t(offset + pixels));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), extra.begin(), extra.end());
    for (const Bytes& r : s.rows)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Copies the pixels as one flat list, the top row first, so that pixel (x, y) stands at y * Width
// + x and a mismatch prints as a whole picture.
std::vector<TColor32> Pixels(const TBitmap32& b)
{
    return std::vector<TColor32>(b.Bits(), b.Bits() + std::size_t(b.Width()) * b.Height());
}

TEST(BmpStream, WritesTheClipboardLayoutByteForByte)
{
    TBitmap32 b(2, 2);
    b.SetPixel(0, 0, 0x11223344);
    b.SetPixel(1, 0, 0x00FFFFFF);
    b.SetPixel(0, 1, 0x80010203);
    b.SetPixel(1, 1, 0xFF000000);
    const Bytes s = WriteBmpStream(b);
    // Height -2 makes the stream top-down, so pixel (0, 0) follows the headers directly. The size
    // field is 54 + 2 * 2 * 4 = 70.
    const Bytes want = {
        'B',
        'M',
        70,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        54,
        0,
        0,
        0,  // file header: 54 + 16
            // bytes
        40,
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        0xFE,
        0xFF,
        0xFF,
        0xFF,  // info size, width, height
               // -2
        1,
        0,
        32,
        0,
        0,
        0,
        0,
        0,
        16,
        0,
        0,
        0,  // planes, bits, BI_RGB, image
            // size
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,  // resolutions, colors
        0x44,
        0x33,
        0x22,
        0x11,
        0xFF,
        0xFF,
        0xFF,
        0x00,  // top row first, B G R A
        0x03,
        0x02,
        0x01,
        0x80,
        0x00,
        0x00,
        0x00,
        0xFF,
    };
    EXPECT_EQ(s, want);
    // Reading it back restores every pixel, alpha included, even alpha 0.
    EXPECT_EQ(ReadBmpStream(s), b);
    // Here every alpha is 0. DecodeBmp takes such a 32-bit BI_RGB picture for opaque, but the
    // stream reader has to hand back the alpha as it was written.
    TBitmap32 clear(3, 1, 0x00123456);
    EXPECT_EQ(ReadBmpStream(WriteBmpStream(clear)), clear);
}

TEST(BmpRead, VariantsOtherProgramsWrite)
{
    const TColor32 red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    struct Case {
        const char* name;
        TBmpLayout layout;
        std::vector<TColor32> want;  // row-major from the top
        // This decides the expected alpha as well: where it is false, each wanted pixel has alpha
        // FF. One alpha byte other than 0 is enough to make a 32-bit BI_RGB picture keep them all,
        // zeros included.
        bool hasAlpha;
    };
    // Rows stand in stored order, so the first one is the bottom row unless the height is
    // negative. In the first case 0, 0, 255 is red at the bottom left, and 3 * 3 = 9 bytes are
    // padded to 12.
    const Case cases[] = {
        {"24-bit bottom-up, rows padded to 4 bytes",
         {.width = 3,
          .height = 2,
          .bpp = 24,
          .rows = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}, {255, 255, 255, 0, 0, 0, 1, 2, 3, 0, 0, 0}}},
         {white, 0xFF000000, 0xFF030201, red, green, blue},
         false},
        {"32-bit BI_RGB bottom-up keeps alpha",
         {.width = 1, .height = 2, .bpp = 32, .rows = {{1, 2, 3, 0}, {4, 5, 6, 0x80}}},
         {0x80060504, 0x00030201},
         true},
        {"32-bit BI_RGB with every alpha byte 0 is opaque",
         {.width = 2, .height = -1, .bpp = 32, .rows = {{1, 2, 3, 0, 4, 5, 6, 0}}},
         {0xFF030201, 0xFF060504},
         false},
        {"V5 bit fields with an alpha mask",
         {.infoSize = 124,
          .width = 1,
          .height = -2,
          .bpp = 32,
          .compression = 3,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
          .rows = {{1, 2, 3, 4}, {5, 6, 7, 0}}},
         {0x04030201, 0x00070605},
         true},
        {"V4 bit fields in another byte order",
         {.infoSize = 108,
          .width = 1,
          .height = 1,
          .bpp = 32,
          .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
          .rows = {{0x11, 0x22, 0x33, 0x44}}},
         {0x44112233},
         true},
        {"bit fields after a 40-byte header, no alpha mask",
         {.width = 1,
          .height = 1,
          .bpp = 32,
          .compression = 3,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF},
          .rows = {{1, 2, 3, 0}}},
         {0xFF030201},
         false},
        {"16-bit 5-6-5 bit fields scale to 8 bits",
         {.width = 2,
          .height = 1,
          .bpp = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .rows = {{0x00, 0xF8, 0x1F, 0x00}}},
         {red, blue},
         false},
        {"16-bit BI_RGB is 5-5-5",
         {.width = 2, .height = 1, .bpp = 16, .rows = {{0xE0, 0x03, 0xFF, 0x7F}}},
         {green, white},
         false},
        {"8-bit palette, short palette reads missing entries as black",
         {.width = 3, .height = 1, .bpp = 8, .palette = {0x00FF0000, 0x0000FF00}, .rows = {{1, 0, 7, 0}}},
         {green, red, 0xFF000000},
         false},
        {"4-bit and odd width",
         {.width = 3,
          .height = 1,
          .bpp = 4,
          .palette = {0x000000FF, 0x00FFFFFF},
          .rows = {{0x10, 0x10, 0, 0}}},
         {white, blue, white},
         false},
        {"1-bit",
         {.width = 10, .height = 1, .bpp = 1, .palette = {0, 0x00FFFFFF}, .rows = {{0xA0, 0x40, 0, 0}}},
         {white, 0xFF000000, white, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
          white},
         false},
    };
    for (const Case& c : cases) {
        TBmpInfo info;
        // Indexes narrower than a byte are taken from the high bits down: 0x10 gives 1, then 0,
        // and the bytes 0xA0 0x40 set pixels 0, 2 and 9. Narrow color fields stretch to the full
        // range, so 31 of 5 bits becomes 255.
        const TBitmap32 b = DecodeBmp(Build(c.layout), &info);
        EXPECT_EQ(Pixels(b), c.want) << c.name;
        EXPECT_EQ(info.HasAlpha, c.hasAlpha) << c.name;
    }
}

TEST(BmpRead, RunLengthCodesFillEveryPixel)
{
    // Pixels that no code writes come out as 0, fully transparent, not as palette entry 0, which
    // is red here.
    const TColor32 red = 0xFFFF0000, blue = 0xFF0000FF, none = 0;
    struct Case {
        const char* name;
        TBmpLayout layout;
        std::vector<TColor32> want;  // row-major from the top
        bool hasAlpha;
    };
    const std::vector<std::uint32_t> pal = {0x00FF0000, 0x000000FF};
    // A pair is a count and a value; after a count of 0 comes 0 for end of row, 1 for end of
    // bitmap, 2 for a delta, or the length of a literal padded to an even number of bytes. In the
    // delta case 0, 2, 1, 1 goes one right and one row up from the bottom left, and 1, 1 then
    // writes one blue pixel.
    const Case cases[] = {
        {"RLE8 runs and a literal, every pixel written: indexed, opaque",
         {.width = 3,
          .height = 2,
          .bpp = 8,
          .compression = 1,
          .palette = pal,
          .rows = {{3, 0, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}}},
         {blue, red, blue, red, red, red},
         false},
        {"a run past the row's end is cut there, not wrapped",
         {.width = 2,
          .height = 2,
          .bpp = 8,
          .compression = 1,
          .palette = pal,
          .rows = {{5, 1, 0, 0, 2, 0, 0, 1}}},
         {red, red, blue, blue},
         false},
        {"delta and early end of bitmap leave transparent pixels",
         {.width = 3,
          .height = 2,
          .bpp = 8,
          .compression = 1,
          .palette = pal,
          .rows = {{0, 2, 1, 1, 1, 1, 0, 1}}},
         {none, blue, none, none, none, none},
         true},
        {"a delta past the image ends it",
         {.width = 2,
          .height = 1,
          .bpp = 8,
          .compression = 1,
          .palette = pal,
          .rows = {{1, 1, 0, 2, 9, 9, 1, 0}}},
         {blue, none},
         true},
        {"RLE4 alternates the two nibbles; odd literal padded to a word",
         {.width = 4,
          .height = 2,
          .bpp = 4,
          .compression = 2,
          .palette = pal,
          .rows = {{3, 0x01, 0, 0, 0, 3, 0x10, 0x10, 0, 0, 0, 1}}},
         {blue, red, blue, none, red, blue, red, none},
         true},
        {"top-down RLE8",
         {.width = 1,
          .height = -2,
          .bpp = 8,
          .compression = 1,
          .palette = pal,
          .rows = {{1, 1, 0, 0, 1, 0, 0, 1}}},
         {blue, red},
         false},
    };
    for (const Case& c : cases) {
        TBmpInfo info;
        const TBitmap32 b = DecodeBmp(Build(c.layout), &info);
        EXPECT_EQ(Pixels(b), c.want) << c.name;
        EXPECT_EQ(info.HasAlpha, c.hasAlpha) << c.name;
        // A picture with unwritten pixels needs a transparent color that its palette does not
        // have, so it is not reported as indexed.
        EXPECT_EQ(info.Indexed, !c.hasAlpha) << c.name;
    }
}

TEST(BmpRead, PackedDibWithoutFileHeader)
{
    Bytes file = Build(
        {.width = 2, .height = 1, .bpp = 8, .palette = {0x00FF0000, 0x000000FF}, .rows = {{1, 0, 0, 0}}});
    // Without the file header there is no pixel offset; the start has to be counted from the
    // header and palette, 40 + 2 * 4 = 48.
    const Bytes dib(file.begin() + 14, file.end());
    EXPECT_TRUE(IsDib(dib));
    EXPECT_EQ(Pixels(DecodeBmp(dib)), (std::vector<TColor32>{0xFF0000FF, 0xFFFF0000}));
    // Without the file header nothing says where a cut-off colour table ends.
    EXPECT_THROW(DecodeBmp(std::span(dib).first(44)), TBmpError);
    // Fifteen bytes hold the header's size field but not the 40 bytes it announces.
    EXPECT_FALSE(IsDib(std::span(dib).first(15)));
}

TEST(BmpRead, CoreHeaderAndPixelOffsetAfterAGap)
{
    // OS/2 core header: 16-bit sizes, 3-byte palette entries; pixels further on than the headers.
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0};
    // The 12-byte header: its size, width 2, height 1, one plane, 8 bits. The file size field
    // above is 0, which the decoder has to accept.
    Put32(b, 12);
    Put16(b, 2);
    Put16(b, 1);
    Put16(b, 1);
    Put16(b, 8);
    b.insert(b.end(), {0, 0, 255, 255, 0, 0});  // red, blue
    // Headers and palette end at 14 + 12 + 6 = 32. The 8 filler bytes would show up as wrong
    // indexes if the decoder read on from there instead of using the offset 40.
    b.resize(40, 0xEE);
    b.insert(b.end(), {1, 0, 0, 0});
    EXPECT_EQ(Pixels(DecodeBmp(b)), (std::vector<TColor32>{0xFF0000FF, 0xFFFF0000}));
}

TEST(BmpRead, BadAndUnsupportedStreamsFailCleanly)
{
    const Bytes good = Build({.width = 3, .height = 2, .bpp = 24, .rows = {Bytes(12, 1), Bytes(12, 2)}});
    // Every truncation of a good file is refused (the last row may lack its padding only).
    for (std::size_t n = 0; n + 3 < good.size(); ++n)
        EXPECT_THROW(DecodeBmp(std::span(good).first(n)), TBmpError) << n;
    // The file has 54 + 2 * 12 = 78 bytes and a row uses 9 of its 12, so 75 bytes still hold every
    // pixel.
    EXPECT_NO_THROW(DecodeBmp(std::span(good).first(good.size() - 3)));

    struct Case {
        const char* name;
        Bytes data;
        // Tells a form of BMP that is recognised but not decoded, such as an embedded PNG, from
        // data that is simply wrong.
        bool unsupported;
    };
    Bytes badOffset = good;
    // Byte 10 is the low byte of the pixel offset; 200 lies past the 78 bytes of the file.
    badOffset[10] = 200;
    const Case cases[] = {
        {"not a BMP", {'P', 'K', 3, 4}, false},
        {"run-length data cut off before the last row",
         Build({.width = 2, .height = 3, .bpp = 8, .compression = 1, .rows = {{2, 1, 0, 0}}}), false},
        {"run-length literal cut off",
         Build({.width = 4, .height = 1, .bpp = 8, .compression = 1, .rows = {{0, 4, 1}}}), false},
        {"run-length with 24 bits",
         Build({.width = 1, .height = 1, .bpp = 24, .compression = 1, .rows = {Bytes(4)}}), false},
        {"embedded PNG", Build({.width = 1, .height = 1, .bpp = 0, .compression = 5, .rows = {Bytes(4)}}),
         true},
        {"width 0", Build({.width = 0, .height = 1, .bpp = 24}), false},
        {"height 0", Build({.width = 1, .height = 0, .bpp = 24}), false},
        {"negative width", Build({.width = -4, .height = 1, .bpp = 24, .rows = {Bytes(64)}}), false},
        {"beyond the pixel budget",
         Build({.width = 1 << 20, .height = 1 << 20, .bpp = 32, .rows = {Bytes(64)}}), false},
        {"3 bits per pixel", Build({.width = 1, .height = 1, .bpp = 3, .rows = {Bytes(4)}}), false},
        {"pixel offset past the end", badOffset, false},
        {"odd header size", Build({.infoSize = 20, .width = 1, .height = 1, .rows = {Bytes(4)}}), true},
        {"bit fields with 24 bits",
         Build(
             {.width = 1, .height = 1, .bpp = 24, .compression = 3, .masks = {1, 2, 4}, .rows = {Bytes(4)}}),
         true},
    };
    for (const Case& c : cases) {
        // Only TBmpError is caught, so anything else fails the test, such as a failed allocation
        // for the picture of 2^20 by 2^20 pixels.
        try {
            DecodeBmp(c.data);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TBmpError& e) {
            EXPECT_EQ(e.Unsupported, c.unsupported) << c.name << ": " << e.what();
        }
    }
}

TEST(BmpWrite, EveryFormatReadsBack)
{
    TBitmap32 b(3, 2);
    // The alphas include 0, 1 and FE, so a writer that multiplied colors by alpha or dropped those
    // of transparent pixels would be noticed.
    const TColor32 px[] = {0xFF102030, 0x80405060, 0x00708090, 0xFFFFFFFF, 0x01000000, 0xFEA0B0C0};
    for (int i = 0; i < 6; ++i)
        b.SetPixel(i % 3, i / 3, px[i]);
    TBmpInfo info;
    EXPECT_EQ(DecodeBmp(EncodeBmp(b, TBmpFormat::Argb32V5), &info), b);
    EXPECT_TRUE(info.HasAlpha);
    EXPECT_EQ(DecodeBmp(EncodeBmp(b, TBmpFormat::Argb32TopDown), &info), b);
    EXPECT_THROW(EncodeBmp(TBitmap32(), TBmpFormat::Rgb24), std::invalid_argument);
    const Bytes rgb = EncodeBmp(b, TBmpFormat::Rgb24);
    EXPECT_EQ(rgb.size(), 54u + 2 * 12);
    // The same info serves several decodes, so HasAlpha has to be written each time and go back to
    // false here.
    const TBitmap32 opaque = DecodeBmp(rgb, &info);
    EXPECT_FALSE(info.HasAlpha);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(opaque.Pixel(i % 3, i / 3), px[i] | 0xFF000000u);
}

// A picture of several pieces (about 1 MiB of rows each) with row padding: every row lands in
// its place, bottom-up, padding zero.
TEST(BmpWrite, LargePicturesArriveInPiecesThatMakeTheWholeFile)
{
    TBitmap32 b(1001, 800);
    // The shift comes before the or, so the product fills just the 24 color bits and alpha stays
    // FF. Opaque pixels are needed because the 24-bit file must read back equal to the bitmap.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(x * 7 + y * 131) * 2654435761u >> 8);
    for (const TBmpFormat format : {TBmpFormat::Rgb24, TBmpFormat::Argb32V5}) {
        std::vector<std::size_t> pieces;
        Bytes file;
        // The pieces arrive in file order, so appending them is enough. At 24 bits 800 rows of
        // 3004 bytes make about 2.3 MiB, hence more than two pieces.
        WriteBmp(b, format, [&](std::span<const std::uint8_t> piece) {
            pieces.push_back(piece.size());
            file.insert(file.end(), piece.begin(), piece.end());
        });
        EXPECT_GT(pieces.size(), 2u);
        EXPECT_EQ(file, EncodeBmp(b, format));
        EXPECT_EQ(DecodeBmp(file), b);
        if (format == TBmpFormat::Rgb24) {
            // 1001 * 3 = 3003, rounded up to 3004: one padding byte, the last of each row. The
            // size is asserted first because the loop below indexes up to it.
            const std::size_t stride = (1001 * 3 + 3) / 4 * 4;
            ASSERT_EQ(file.size(), 54 + stride * 800);
            for (std::size_t row = 0; row < 800; ++row)
                EXPECT_EQ(file[54 + row * stride + stride - 1], 0) << row;
        }
    }
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("huebench_bmp_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left files under the same name, and they would upset
        // FileCount.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Counts the direct entries, folders included; the empty braces are the end iterator.
    std::size_t FileCount() const
    {
        return std::size_t(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }
    std::filesystem::path dir_;
};

TEST_F(FileTest, SaveReplacesAtomicallyAndLoadReadsBack)
{
    const std::string path = (dir_ / "a.bmp").string();
    TBitmap32 b(2, 1, 0x80FF0000);
    SaveBmpFile(path, b, TBmpFormat::Argb32V5);
    EXPECT_EQ(LoadBmpFile(path), b);
    TBitmap32 c(1, 1, 0xFF00FF00);
    SaveBmpFile(path, c, TBmpFormat::Rgb24);
    EXPECT_EQ(LoadBmpFile(path), c);
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left behind
}

TEST_F(FileTest, OverwriteKeepsThePermissionBits)
{
    namespace fs = std::filesystem;
    const fs::path path = dir_ / "shared.bmp";
    SaveBmpFile(path.string(), TBitmap32(1, 1), TBmpFormat::Rgb24);
    // Group write is the telling bit: a usual umask takes it from a new file, so a save that puts
    // a new file in place of the old one has to carry the mode over.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read;
    fs::permissions(path, mode);
    // As the system keeps them: Windows has only a read-only flag.
    const fs::perms before = fs::status(path).permissions();
    SaveBmpFile(path.string(), TBitmap32(2, 1), TBmpFormat::Rgb24);
    EXPECT_EQ(fs::status(path).permissions(), before);
    EXPECT_EQ(LoadBmpFile(path.string()).Width(), 2);
}

// A producer that fails half way: its own exception comes out, the old file stays, no
// temporary file is left.
TEST_F(FileTest, AStreamThatFailsLeavesTheOldFile)
{
    const std::string path = (dir_ / "kept.bin").string();
    const Bytes old = {1, 2, 3};
    WriteFileAtomic(path, old);
    // Not derived from std::exception, so cleaning up in a handler for that type would miss it.
    struct TStop {};
    EXPECT_THROW(WriteFileAtomic(path,
                                 [](const TByteSink& sink) {
                                     const std::uint8_t part[] = {9, 9};
                                     // These two bytes are handed over before the failure; written
                                     // straight to the target they would have replaced 1, 2, 3.
                                     sink(part);
                                     throw TStop{};
                                 }),
                 TStop);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FileCount(), 1u);
    WriteFileAtomic(path, [](const TByteSink& sink) {
        const std::uint8_t a[] = {4}, b[] = {5, 6};
        sink(a);
        sink(b);
    });
    EXPECT_EQ(ReadFileBytes(path), (Bytes{4, 5, 6}));
}

TEST_F(FileTest, FailuresLeaveNothingBehindAndNameThePath)
{
    // Saving does not create missing folders, so this path fails for writing and reading alike.
    const std::string missing = (dir_ / "no" / "such" / "x.bmp").string();
    EXPECT_THROW(SaveBmpFile(missing, TBitmap32(1, 1), TBmpFormat::Rgb24), std::runtime_error);
    try {
        LoadBmpFile(missing);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // A folder as target: refused, the folder untouched.
    std::filesystem::create_directory(dir_ / "d.bmp");
    EXPECT_THROW(SaveBmpFile((dir_ / "d.bmp").string(), TBitmap32(1, 1), TBmpFormat::Rgb24),
                 std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "d.bmp"));
    // A corrupt file names itself in the error.
    const std::string junk = (dir_ / "junk.bmp").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. It has the right signature but ends inside the file header.
    std::ofstream(junk) << "BMjunk";
    try {
        LoadBmpFile(junk);
        ADD_FAILURE();
    } catch (const TBmpError& e) {
        EXPECT_NE(std::string(e.what()).find("junk.bmp"), std::string::npos) << e.what();
    }
    // The folder and the junk file; a temporary file from the refused save would make it three.
    EXPECT_EQ(FileCount(), 2u);
}

}  // namespace
}  // namespace huebench
