// The registry of built-in pictures: every name with its type, size and pixel format, the PNG
// loader, the exact colour maps and the cursor and icon files.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "color/color_drawer.h"
#include "imaging/draw.h"
#include "resources/embedded_images.h"

namespace huebench {
namespace {

// Reads a big-endian 32-bit number of a PNG header.
std::uint32_t Be32(std::span<const unsigned char> b, std::size_t at)
{
    // Each byte is widened to 32 bits before its shift; a plain byte is promoted to int, and one
    // of 128 or more shifted by 24 would reach the sign bit. The bytes 00 00 01 00 give 256. The
    // caller checks that at + 3 is inside the span, as indexing does not.
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}
// Cursor and icon files store the low byte first, the reverse of PNG: the bytes 02 00 give 2.
std::uint32_t Le16(std::span<const unsigned char> b, std::size_t at) { return b[at] | (std::uint32_t(b[at + 1]) << 8); }

// Unscoped, so the names convert to the int in Expected::format and compare directly with the
// header byte.
enum Format { RGB = 2, Palette = 3, RGBA = 6 };  // PNG colour types

struct Expected {
    const char* name;
    const char* type;
    int width, height;
    int format;  // PNG colour type, or bits per pixel of a cursor or icon
    // Rows of PNG pictures and icons leave these at 0. For icons that 0 is compared as well, so
    // the decoder has to report a hot spot of (0, 0) for them.
    int hotX = 0, hotY = 0;
};

// The first test compares the length of this table with the registry, so a picture added to or
// removed from the registry needs the same change here. Order is free, as rows are looked up by
// name.
const Expected kTable[] = {
    {"bar-cursor", "PNG", 40, 9, RGBA},
    {"bar-hue", "PNG", 20, 256, RGB},
    {"button-actual-size", "PNG", 18, 16, RGBA},
    {"button-best-fit", "PNG", 16, 16, RGBA},
    {"button-close-image", "PNG", 16, 16, RGBA},
    {"button-copy", "PNG", 16, 16, RGBA},
    {"button-crop", "PNG", 16, 16, RGBA},
    {"button-flip-horz", "PNG", 16, 16, RGBA},
    {"button-flip-vert", "PNG", 16, 16, RGBA},
    {"button-open", "PNG", 16, 16, RGBA},
    {"button-paste", "PNG", 16, 16, RGBA},
    {"button-pipette", "PNG", 16, 16, RGBA},
    {"button-resize", "PNG", 16, 16, RGBA},
    {"button-rotate", "PNG", 16, 16, Palette},
    {"button-save", "PNG", 16, 16, RGBA},
    {"button-zoom-in", "PNG", 16, 16, RGBA},
    {"button-zoom-out", "PNG", 16, 16, RGBA},
    {"cursor-cross", "CUR", 32, 32, 32, 9, 9},
    {"cursor-drag1", "CUR", 32, 32, 8, 9, 11},
    {"cursor-drag2", "CUR", 32, 32, 8, 9, 11},
    {"cursor-pipette", "CUR", 32, 32, 32, 2, 17},
    {"folder-large", "PNG", 102, 94, RGBA},
    {"map-blue-max", "PNG", 256, 256, RGB},
    {"map-blue-min", "PNG", 256, 256, RGB},
    {"map-brightness", "PNG", 256, 256, RGB},
    {"map-cursor", "PNG", 15, 15, RGBA},
    {"map-green-max", "PNG", 256, 256, RGB},
    {"map-green-min", "PNG", 256, 256, RGB},
    {"map-hue", "PNG", 256, 256, RGBA},
    {"map-red-max", "PNG", 256, 256, RGB},
    {"map-red-min", "PNG", 256, 256, RGB},
    {"map-saturation-background", "PNG", 256, 256, RGB},
    {"map-saturation", "PNG", 256, 256, RGB},
    {"scrollbar-horz", "PNG", 27, 9, RGBA},
    {"scrollbar-vert", "PNG", 9, 27, RGBA},
    {"trayicon-16", "ICO", 16, 16, 32},
    {"trayicon-32", "ICO", 32, 32, 32},
};

// Checks the registry against the table in both directions. Names are unique, the counts agree and
// each row is found by name, so a picture without a row shows up as a wrong count and a row
// without a picture as a failed lookup.
TEST(EmbeddedImages, EveryEntryWithItsTypeSizeAndFormat)
{
    std::set<std::string_view> names;
    for (const TEmbeddedImage& e : EmbeddedImages())
        EXPECT_TRUE(names.insert(e.Name).second) << "duplicate " << e.Name;
    EXPECT_EQ(names.size(), std::size(kTable));

    for (const Expected& x : kTable) {
        SCOPED_TRACE(x.name);
        const TEmbeddedImage* e = FindEmbeddedImage(x.name);
        // The pointer is dereferenced right below, so a missing name has to end the test instead
        // of just being recorded.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Type, x.type);
        const auto b = e->Bytes;
        if (e->Type == "PNG") {
            // An 8-byte signature, then the length and name of the first chunk, 4 bytes each, put
            // the width at 16, the height at 20, the sample depth at 24 and the colour type at 25.
            // The size check keeps those reads inside the data.
            ASSERT_GT(b.size(), 26u);
            EXPECT_EQ(Be32(b, 16), std::uint32_t(x.width));
            EXPECT_EQ(Be32(b, 20), std::uint32_t(x.height));
            EXPECT_EQ(b[24], 8);  // 8 bits per sample / palette index
            EXPECT_EQ(b[25], x.format);
        } else {
            // A 6-byte file header and one 16-byte directory entry make 22 bytes; the picture
            // itself has to follow them.
            ASSERT_GT(b.size(), 22u);
            // The file's own type field, 1 for an icon and 2 for a cursor, must agree with the
            // type the registry states.
            EXPECT_EQ(Le16(b, 2), e->Type == "CUR" ? 2u : 1u);
            EXPECT_EQ(Le16(b, 4), 1u);  // exactly one image
            const TIconFileImage img = DecodeIconFile(b);
            EXPECT_EQ(img.Width, x.width);
            EXPECT_EQ(img.Height, x.height);
            EXPECT_EQ(img.BitCount, x.format);
            EXPECT_EQ(img.HotX, x.hotX);
            EXPECT_EQ(img.HotY, x.hotY);
            // Something is drawn, and not everywhere.
            int opaque = 0;
            // An alpha of exactly 255 counts; partly transparent pixels count as not drawn. A 32
            // by 32 picture must therefore give between 1 and 1023, which catches a decoder that
            // loses the transparency or makes the whole picture transparent.
            for (TColor32 p : img.Pixels)
                opaque += AlphaComponent(p) == 255;
            EXPECT_GT(opaque, 0);
            EXPECT_LT(opaque, x.width * x.height);
        }
    }
}

TEST(EmbeddedImages, LoadResourcePngFillsTheBitmapAndKeepsItsDrawSettings)
{
    // Starts at a size other than the picture's 16 by 16, so the size checks prove that the loader
    // resized the bitmap.
    TBitmap32 b(3, 3, 0);
    // Set before the load: the loader must replace size and pixels but leave these two as the
    // caller chose them.
    b.DrawMode = TDrawMode::dmBlend;
    b.MasterAlpha = 99;
    LoadResourcePng(b, "button-open");
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(b.Height(), 16);
    EXPECT_EQ(b.DrawMode, TDrawMode::dmBlend);
    EXPECT_EQ(b.MasterAlpha, 99);
    // Both kinds of pixel must occur, which fails if the alpha channel is dropped on loading or
    // filled with one value.
    bool transparent = false, opaque = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            transparent |= AlphaComponent(b.Pixel(x, y)) == 0;
            opaque |= AlphaComponent(b.Pixel(x, y)) == 255;
        }
    EXPECT_TRUE(transparent && opaque);

    // RGB images come out opaque; the palette icon keeps its transparent background.
    LoadResourcePng(b, "map-red-max");
    // The bitmap was 16 by 16 until this load, so (17, 200) exists only because it grew to 256 by
    // 256. The next load shrinks it again.
    EXPECT_EQ(AlphaComponent(b.Pixel(17, 200)), 255);
    LoadResourcePng(b, "button-rotate");
    EXPECT_EQ(AlphaComponent(b.Pixel(0, 15)), 0);
}

TEST(EmbeddedImages, UnknownNameIsAnError)
{
    // Filled with a recognisable colour, so that a loader which clears or resizes the target
    // before it looks up the name is caught below.
    TBitmap32 b(2, 2, 0xFF123456);
    EXPECT_THROW(LoadResourcePng(b, "no-such-image"), EResourceNotFound);
    EXPECT_EQ(b, TBitmap32(2, 2, 0xFF123456));  // untouched
    // The plain lookup reports a miss as null, while the two loaders throw.
    EXPECT_EQ(FindEmbeddedImage("Button-Open"), nullptr);  // names are exact
    EXPECT_THROW(LoadResourceImage("no-such-image"), EResourceNotFound);
}

// In each map one channel is fixed at 0 or 255, another rises with x and the third falls with y.
// At (10, 20) "map-red-min" must be (0, 235, 10). The comparison has no tolerance, so a lossy or
// colour-managed conversion of the files would fail.
TEST(EmbeddedImages, RgbMapsHoldTheirChannelsExactly)
{
    struct Map {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        TColor32 (*at)(int x, int y);
    } maps[] = {
        {"map-red-min", [](int x, int y) { return MakeColor32(0, std::uint8_t(255 - y), std::uint8_t(x)); }},
        {"map-red-max", [](int x, int y) { return MakeColor32(255, std::uint8_t(255 - y), std::uint8_t(x)); }},
        {"map-green-min", [](int x, int y) { return MakeColor32(std::uint8_t(255 - y), 0, std::uint8_t(x)); }},
        {"map-green-max", [](int x, int y) { return MakeColor32(std::uint8_t(255 - y), 255, std::uint8_t(x)); }},
        {"map-blue-min", [](int x, int y) { return MakeColor32(std::uint8_t(x), std::uint8_t(255 - y), 0); }},
        {"map-blue-max", [](int x, int y) { return MakeColor32(std::uint8_t(x), std::uint8_t(255 - y), 255); }},
    };
    for (const Map& m : maps) {
        TBitmap32 b;
        LoadResourcePng(b, m.name);
        // Mismatches are counted, so a damaged map gives one failure line and not up to 65536.
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                wrong += b.Pixel(x, y) != m.at(x, y);
        EXPECT_EQ(wrong, 0) << m.name;
    }
}

// Positions 0 to 255 are scaled to whole units before the colour is computed: hue is round(x * 359
// / 255), and value or saturation is round((255 - y) * 100 / 255). Row 128 gives 49.8, so 50. The
// bar runs upwards, with 255 - y in place of x.
TEST(EmbeddedImages, HsvMapsAndHueBarAtKnownPoints)
{
    struct Point {
        const char* name;
        int x, y;
        TColor32 color;
    } points[] = {
        // Hue across (0 .. 359), value down, full saturation. Hue 359 is (255, 0, 4).
        {"map-saturation", 0, 0, MakeColor32(255, 0, 0)},
        {"map-saturation", 255, 0, MakeColor32(255, 0, 4)},
        {"map-saturation", 128, 255, MakeColor32(0, 0, 0)},
        // x = 153 is hue 215, y = 18 is value 93: HsvToRgb(215, 100, 93) = (0, 99, 237).
        {"map-saturation", 153, 18, MakeColor32(0, 99, 237)},
        // Grey ramp: row 128 is value 50, grey 127.5 rounded to even.
        {"map-saturation-background", 77, 0, MakeColor32(255, 255, 255)},
        {"map-saturation-background", 3, 128, MakeColor32(128, 128, 128)},
        {"map-saturation-background", 200, 255, MakeColor32(0, 0, 0)},
        // Hue across, saturation down (full at the top), full value.
        {"map-brightness", 0, 0, MakeColor32(255, 0, 0)},
        {"map-brightness", 85, 0, MakeColor32(0, 255, 0)},  // hue 119.67 rounds to 120
        {"map-brightness", 100, 255, MakeColor32(255, 255, 255)},
        // Red at the top, through magenta, blue, cyan, green and yellow, red at the bottom.
        {"bar-hue", 0, 0, MakeColor32(255, 0, 4)},
        {"bar-hue", 19, 128, MakeColor32(0, 255, 251)},  // hue round(127 * 359 / 255) = 179
        {"bar-hue", 10, 255, MakeColor32(255, 0, 0)},
    };
    for (const Point& p : points) {
        TBitmap32 b;
        LoadResourcePng(b, p.name);
        EXPECT_EQ(b.Pixel(p.x, p.y), p.color) << p.name << " at " << p.x << "," << p.y;
    }
    TBitmap32 bar;
    LoadResourcePng(bar, "bar-hue");
    // The colour of the bar depends on the row alone, so its first and last columns must agree in
    // each row.
    for (int y = 0; y < 256; ++y)
        EXPECT_EQ(bar.Pixel(0, y), bar.Pixel(19, y)) << y;
}

// The maps are what the colour page shows: picking a point must give the colour drawn there.
TEST(EmbeddedImages, EveryMapPixelIsTheColourPickedAtItsPosition)
{
    TBitmap32 map, overlay, bar;
    TColorDrawer drawer(map, overlay, bar, LoadResourcePng);
    struct Case {
        const char* image;
        std::uint8_t mode;
        void (*fix)(TColorDrawer&);  // the quantity the map is drawn at
    } cases[] = {
        {"map-saturation", 4, [](TColorDrawer& d) { d.SetSaturation(100); }},
        {"map-saturation-background", 4, [](TColorDrawer& d) { d.SetSaturation(0); }},
        {"map-brightness", 5, [](TColorDrawer& d) { d.SetValue(100); }},
    };
    // Every third position in both directions keeps the number of picks per map far below the full
    // 65536.
    std::vector<int> steps;
    for (int i = 0; i < 256; i += 3)
        steps.push_back(i);
    steps.push_back(255);
    for (const Case& k : cases) {
        TBitmap32 image;
        LoadResourcePng(image, k.image);
        // The mode comes first, then the fixed quantity; the map position supplies the other two,
        // so GetColor can be compared with the image at the same x and y.
        drawer.SetMode(k.mode);
        k.fix(drawer);
        int wrong = 0;
        for (int y : steps)
            for (int x : steps) {
                drawer.SetMapPosition(x == 0 ? 1 : 0, y);  // so the next call is a change
                drawer.SetMapPosition(x, y);
                wrong += drawer.GetColor() != image.Pixel(x, y);
            }
        EXPECT_EQ(wrong, 0) << k.image;
    }

    TBitmap32 hueBar;
    LoadResourcePng(hueBar, "bar-hue");
    // With saturation and value held at 100 the bar position alone decides the colour, so position
    // p must give row p of the bar image.
    drawer.SetMode(3);
    drawer.SetSaturation(100);
    drawer.SetValue(100);
    for (int p = 0; p < 256; ++p) {
        drawer.SetBarPosition(p == 0 ? 1 : 0);
        drawer.SetBarPosition(p);
        EXPECT_EQ(drawer.GetColor(), hueBar.Pixel(10, p)) << p;
    }
}

// The mask is white at the top left, clear at the top right and black along the bottom. Blended
// over a pure hue it yields the whole saturation and value plane, so one image serves for any hue.
TEST(EmbeddedImages, HueMaskOverAPureHueGivesSaturationAcrossAndValueDown)
{
    TBitmap32 mask;
    LoadResourcePng(mask, "map-hue");
    EXPECT_EQ(mask.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(AlphaComponent(mask.Pixel(255, 0)), 0);
    for (int x : {0, 100, 255})
        EXPECT_EQ(mask.Pixel(x, 255), 0xFF000000u) << x;

    // Over pure blue: at (x, y), value (255 - y) / 255 and saturation x / 255.
    const TColor32 hue = MakeColor32(0, 0, 255);
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {255, 128}, {128, 0}, {64, 191}, {200, 40}}) {
        const TColor32 c = BlendReg(mask.Pixel(x, y), hue);
        const double v = (255 - y) / 255.0, s = x / 255.0;
        // In HSV the strongest channel is v and the weakest v * (1 - s); over blue, red and green
        // are the weakest. At (64, 191) both v and s are 64 / 255, so blue is 64 and the others
        // about 48.
        const double white = 255.0 * v * (1 - s), full = 255.0 * v;
        // The margin of 2 absorbs rounding to 8 bits in the stored colour, the stored alpha and
        // the blend.
        EXPECT_NEAR(RedComponent(c), white, 2.0) << x << "," << y;
        EXPECT_NEAR(GreenComponent(c), white, 2.0) << x << "," << y;
        EXPECT_NEAR(BlueComponent(c), full, 2.0) << x << "," << y;
    }
}

// Each case damages a good file in one way. The undamaged bytes are decoded at the end, which
// shows that the errors come from the damage and not from the file itself.
TEST(EmbeddedImages, MalformedIconFilesAreRejected)
{
    const std::span<const unsigned char> good = EmbeddedImage("cursor-cross").Bytes;
    std::vector<unsigned char> bytes(good.begin(), good.end());
    // Works on a fresh copy each time, so patches do not add up from case to case.
    auto patched = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = bytes;
        b[at] = v;
        return b;
    };
    // The patched positions follow the file layout: type at 2, image count at 4, and the directory
    // entry's data offset in bytes 18 to 21, so 0x7F in its top byte points far past the end. The
    // bitmap header starts at 22, with its bit count 14 bytes in and its compression 16 bytes in.
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6)},
        {"truncated image", std::vector<unsigned char>(bytes.begin(), bytes.end() - 10)},
        {"wrong type", patched(2, 3)},
        {"no images", patched(4, 0)},
        {"offset past the end", patched(21, 0x7F)},
        {"odd bit count", patched(22 + 14, 7)},
        {"compressed bitmap", patched(22 + 16, 1)},
    };
    for (const Case& k : cases)
        EXPECT_THROW(DecodeIconFile(k.data), EResourceInvalid) << k.what;
    EXPECT_NO_THROW(DecodeIconFile(bytes));
}

}  // namespace
}  // namespace huebench
