/*
 * Compares the basic pixel operations with results that can be read off the test itself. Small
 * images are drawn as rows of letters where color and alpha matter, and as numbered pixels where
 * only positions matter. The content search is tested first, by hand-made cases and against a
 * plain full scan, because the trim tests expect the same background rules from it. Operations
 * that work in place are run on a copy, so the original remains available for the comparison.
 */
#include "imaging/operations.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace huebench {
namespace {

// A bitmap from rows of letters; each letter maps to a color.
TBitmap32 FromPicture(const std::vector<std::string>& rows,
                      const std::vector<std::pair<char, TColor32>>& legend)
{
    // The width comes from the first row, so later rows must be at least as long or the lookup
    // below reads past their end.
    TBitmap32 b(int(rows.empty() ? 0 : rows[0].size()), int(rows.size()));
    // A letter missing from the legend sets nothing and leaves the pixel as the constructor made
    // it.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            for (auto& [ch, c] : legend)
                if (rows[y][x] == ch)
                    b.SetPixel(x, y, c);
    return b;
}

// Distinct pixels, so every move is visible.
TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, TColor32(0xFF000000u | (y << 12) | x));
    return b;
}

// The pairs separate the two background rules: '.' and ',' differ in color but share alpha 0,
// while 'w' and 'v' share a color and differ in alpha.
const std::vector<std::pair<char, TColor32>> kLegend = {
    {'.', 0x00000000}, {',', 0x00FFFFFF}, {'w', 0xFFFFFFFF},
    {'v', 0x40FFFFFF}, {'k', 0xFF000000}, {'r', 0xFFFF0000},
};

TEST(GetContentBounds, BackgroundRules)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        TColor32 background;
        TRect want;
    };
    // Right and Bottom are exclusive: in the first case 'r' at (2, 1) and 'v' at (4, 2) give {2,
    // 1, 5, 3}. A background with alpha 0 selects the alpha rule, whatever its color. Where
    // nothing is found the result must equal a default TRect, not just be empty in some other way.
    const Case cases[] = {
        {"transparent: alpha only, colors ignored",
         {",....", "..r..", "....v", "....."},
         0x00000000,
         {2, 1, 5, 3}},
        {"transparent background of another color still means alpha",
         {"w...", "...."},
         0x00FF0000,
         {0, 0, 1, 1}},
        {"opaque: colors only, alpha ignored",
         {"wwwvw", "wkwww", "ww,wr", "wwwww"},
         0xFFFFFFFF,
         {1, 1, 5, 3}},
        {"the skip must not miss a pixel further right",
         {"wwrrrrwww", "wwwwrwwwr", "wwwwwwwww"},
         0xFFFFFFFF,
         {2, 0, 9, 2}},
        {"a pixel left of the found rectangle on a later row",
         {"wwwwrw", "wwwwww", "rwwwww"},
         0xFFFFFFFF,
         {0, 0, 5, 3}},
        {"background only", {"www", "wvw"}, 0xFFFFFFFF, {}},
        {"all transparent", {"..", ",,"}, 0x00000000, {}},
        {"single pixel image", {"r"}, 0xFFFFFFFF, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const TRect r = GetContentBounds(FromPicture(c.rows, kLegend), c.background);
        EXPECT_EQ(r, c.want) << c.name << ": got " << r.Left << "," << r.Top << "," << r.Right << ","
                             << r.Bottom;
    }
    EXPECT_TRUE(GetContentBounds(TBitmap32(), 0).IsEmpty());
    EXPECT_TRUE(GetContentBounds(TBitmap32(), 0xFFFFFFFF).IsEmpty());
}

TEST(GetContentBounds, MatchesAFullScanOnRandomSparseImages)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + int(rng() % 24), h = 1 + int(rng() % 24);
        const TColor32 bg = round % 2 ? 0xFF808080 : 0x00000000;
        TBitmap32 b(w, h, bg);
        // Up to five specks, possibly on top of each other or none at all. Each is as faint as its
        // rule allows: one step of blue with alpha 0 on the opaque background, alpha 1 on the
        // transparent one.
        for (int n = int(rng() % 6); n > 0; --n)
            b.SetPixel(int(rng() % w), int(rng() % h), round % 2 ? 0x00808081 : 0x01000000);
        // Starts inside out so that the first differing pixel sets all four sides. With no such
        // pixel it stays {w, h, 0, 0} and is brought to the default form below.
        TRect want{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (b.Pixel(x, y) != bg)
                    want = {std::min(want.Left, x), std::min(want.Top, y), std::max(want.Right, x + 1),
                            std::max(want.Bottom, y + 1)};
        if (want.IsEmpty())
            want = {};
        ASSERT_EQ(GetContentBounds(b, bg), want) << "round " << round;
    }
}

TEST(TrimBitmap, ThreeBackgroundsAndNothingToTrim)
{
    // A white border, one pixel of it half transparent but the same color; black content; the
    // bottom-right corner is red.
    const std::vector<std::string> rows = {"wwvww", "wkkww", "wwkww", "wwwwr"};
    TBitmap32 b = FromPicture(rows, kLegend);
    b.DrawMode = TDrawMode::dmBlend;
    // The returned rectangle is in coordinates of the image before the trim. The 'v' in the top
    // row has the corner's color, so it counts as background despite its alpha.
    EXPECT_EQ(TrimBitmap(b, TTrimMode::TopLeft), (TRect{1, 1, 5, 4}));  // the red corner is content
    EXPECT_EQ(b, FromPicture({"kkww", "wkww", "wwwr"}, kLegend));
    EXPECT_EQ(b.DrawMode, TDrawMode::dmBlend);

    TBitmap32 c = FromPicture(rows, kLegend);
    // Content filling the image gives the full rectangle, which callers can tell from the empty
    // one that stands for background only.
    EXPECT_EQ(TrimBitmap(c, TTrimMode::BottomRight), (TRect{0, 0, 5, 4}));  // everything differs from red...
    EXPECT_EQ(c, FromPicture(rows, kLegend));

    TBitmap32 t = FromPicture({"....", ".r..", "..,."}, kLegend);
    EXPECT_EQ(TrimBitmap(t, TTrimMode::Transparent), (TRect{1, 1, 2, 2}));
    EXPECT_EQ(t, FromPicture({"r"}, kLegend));

    // A transparent corner trims like "transparent".
    TBitmap32 corner = FromPicture({".....", ".kk..", "....."}, kLegend);
    EXPECT_EQ(TrimBitmap(corner, TTrimMode::BottomRight), (TRect{1, 1, 3, 2}));

    // Background only: unchanged, empty result.
    for (TTrimMode m : {TTrimMode::Transparent, TTrimMode::TopLeft, TTrimMode::BottomRight}) {
        // The transparent mode needs a picture with alpha 0 throughout; the corner modes get white
        // with one pixel that differs in alpha alone.
        TBitmap32 same = FromPicture(m == TTrimMode::Transparent ? std::vector<std::string>{"..", ",,"}
                                                                 : std::vector<std::string>{"wv", "ww"},
                                     kLegend);
        const TBitmap32 before = same;
        EXPECT_TRUE(TrimBitmap(same, m).IsEmpty());
        EXPECT_EQ(same, before);
    }
    TBitmap32 empty;
    // A bitmap without pixels has no corner to take the background from.
    EXPECT_TRUE(TrimBitmap(empty, TTrimMode::TopLeft).IsEmpty());
}

TEST(CropBitmap, CopiesUnchangedAndPadsOutsideWithTransparent)
{
    const TBitmap32 src = Numbered(4, 3);
    const TBitmap32 c = CropBitmap(src, {1, 1, 3, 3});
    ASSERT_EQ(c.Width(), 2);
    ASSERT_EQ(c.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(c.Pixel(x, y), src.Pixel(x + 1, y + 1));
    // The rectangle reaches one row above and one column right of the image, so of its four pixels
    // just (0, 1) has a source, at (3, 0). CropBitmap keeps the requested size here, whereas
    // ApplyEdit clips a crop to the image.
    const TBitmap32 out = CropBitmap(src, {3, -1, 5, 1});
    ASSERT_EQ(out.Width(), 2);
    EXPECT_EQ(out.Pixel(0, 0), 0u);
    EXPECT_EQ(out.Pixel(0, 1), src.Pixel(3, 0));
    EXPECT_EQ(out.Pixel(1, 1), 0u);
    EXPECT_TRUE(CropBitmap(src, {2, 2, 2, 3}).Empty());
}

TEST(Rotate90, ClockwiseForWideTallAndSquareAndFourTurnsRestore)
{
    for (auto [w, h] : {std::pair{3, 2}, {2, 3}, {1, 5}, {4, 4}, {5, 5}, {1, 1}, {300, 100}}) {
        const TBitmap32 orig = Numbered(w, h);
        TBitmap32 b = orig;
        Rotate90(b);
        ASSERT_EQ(b.Width(), h);
        ASSERT_EQ(b.Height(), w);
        // A clockwise turn sends (x, y) to (h - 1 - y, x): in the 3 x 2 image the top-left pixel
        // moves to (1, 0), the new top right.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(b.Pixel(h - 1 - y, x), orig.Pixel(x, y))
                    << w << "x" << h << " at " << x << "," << y;
        Rotate90(b);
        Rotate90(b);
        Rotate90(b);
        EXPECT_EQ(b, orig);
    }
    TBitmap32 e;
    Rotate90(e);
    EXPECT_TRUE(e.Empty());
}

TEST(Flips, MirrorInPlaceAndTwiceRestores)
{
    // Odd sides have a middle line that must stay put: with width 3, column 1 maps to 3 - 1 - 1 =
    // 1.
    for (auto [w, h] : {std::pair{3, 2}, {4, 5}, {1, 1}}) {
        const TBitmap32 orig = Numbered(w, h);
        TBitmap32 hb = orig, vb = orig;
        FlipHorz(hb);
        FlipVert(vb);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(hb.Pixel(w - 1 - x, y), orig.Pixel(x, y));
                EXPECT_EQ(vb.Pixel(x, h - 1 - y), orig.Pixel(x, y));
            }
        FlipHorz(hb);
        FlipVert(vb);
        EXPECT_EQ(hb, orig);
        EXPECT_EQ(vb, orig);
    }
}

TEST(ComputeAlphaFromBackdrops, AlphaFromRedAndColorsUnpremultiplied)
{
    struct Case {
        TColor32 black, white, want;
    };
    // Alpha is 255 - (white red - black red), limited to 0..255; each color is then black * 255 /
    // alpha. In the third case 191 - 64 = 127 gives alpha 128. The green and blue of the white
    // image play no part, and alpha 0 must skip the division.
    const Case cases[] = {
        {0xFF102030, 0xFF102030, 0xFF102030},  // opaque content: same over both
        {0xFF000000, 0xFFFFFFFF, 0x00000000},  // the backdrop shows through fully
        {0xFF400000, 0xFFBFFFFF, 0x80800000},  // alpha 128: 64 * 255 / 128 = 127.5 -> 128 (even)
        {0xFF010000, 0xFFFA0000, 0x062A0000},  // alpha 6: 1 * 255 / 6 = 42.5 -> 42 (even)
        {0xFF000000, 0xFF000000, 0xFF000000},  // white darker than black: 255 + 0, limited
        {0xFFFF0000, 0xFF000000, 0xFFFF0000},  // 255 - 0 + 255 = 510 -> 255
        {0xFF0000FF, 0xFFFF00FF, 0x000000FF},  // alpha 0: the colors stay as they are
        {0xFF0A0B0C, 0xFFFF0B0C, 0x0AFFFFFF},  // alpha 10: 11 * 25.5 and 12 * 25.5 limited to 255
    };
    for (const Case& c : cases) {
        // The result replaces the first bitmap, the one taken over black.
        TBitmap32 b(1, 1, c.black), w(1, 1, c.white);
        ComputeAlphaFromBackdrops(b, w);
        EXPECT_EQ(b.Pixel(0, 0), c.want) << std::hex << c.black << " " << c.white;
    }
    // Both have two pixels, so comparing pixel counts instead of width and height would let this
    // pair through.
    TBitmap32 b(2, 1, 0xFF123456), w(1, 2, 0xFF123456);
    const TBitmap32 before = b;
    EXPECT_THROW(ComputeAlphaFromBackdrops(b, w), std::invalid_argument);
    EXPECT_EQ(b, before);
}

}  // namespace
}  // namespace huebench
