/*
 * Checks color arithmetic and the drawing routines built around bitmaps, using pictures a few
 * pixels in size. Colors are 32-bit values with alpha in the top byte. The arithmetic tests
 * compare with exact fractions or hand-worked values. The drawing tests either turn the result
 * into text with Picture, so that a shape can be read as a drawing, or look at single pixels, and
 * several also draw past the edges to check the clipping.
 */
#include "imaging/draw.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace huebench {
namespace {

// Renders a small bitmap as text rows of single letters, one per distinct color in `legend`.
std::string Picture(const TBitmap32& b, const std::vector<std::pair<TColor32, char>>& legend)
{
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            // A color missing from the legend stays a question mark, so a wrong blend shows up in
            // the text instead of passing for a known color.
            char ch = '?';
            for (auto& [c, l] : legend)
                if (b.Pixel(x, y) == c)
                    ch = l;
            s += ch;
        }
        s += '\n';
    }
    return s;
}

constexpr TColor32 kW = 0xFFFFFFFF, kK = 0xFF000000, kR = 0xFFFF0000;

TEST(Div255, RoundsEveryProductToNearest)
{
    // Covers every product of two 8-bit values. 255 is odd, so no quotient ends in exactly one
    // half and the way lround treats ties does not matter.
    for (std::uint32_t v = 0; v <= 255 * 255; ++v)
        ASSERT_EQ(Div255(v), std::uint32_t(std::lround(v / 255.0))) << v;
}

TEST(CombineReg, ExactAtEndsAndRoundedBetween)
{
    const TColor32 x = 0x80FF4001, y = 0x10002080;
    EXPECT_EQ(CombineReg(x, y, 255), x);
    EXPECT_EQ(CombineReg(x, y, 0), y);
    // The weight belongs to x, and 255 - w to y. All four bytes are mixed alike, alpha included.
    for (int w = 0; w <= 255; ++w) {
        const TColor32 c = CombineReg(x, y, std::uint8_t(w));
        for (int shift = 0; shift < 32; shift += 8) {
            const double want = (((x >> shift) & 0xFF) * w + ((y >> shift) & 0xFF) * (255 - w)) / 255.0;
            ASSERT_EQ((c >> shift) & 0xFF, std::uint32_t(std::lround(want))) << w << " " << shift;
        }
    }
}

TEST(BlendReg, EndsAndHalfOverOpaque)
{
    EXPECT_EQ(BlendReg(0x00123456, 0xFF808080), 0xFF808080u);
    EXPECT_EQ(BlendReg(0xFF123456, 0x00808080), 0xFF123456u);
    // 127/255 of white over black: 127; result stays opaque.
    EXPECT_EQ(BlendReg(0x7FFFFFFF, kK), 0xFF7F7F7Fu);
    // Over a transparent background the alpha is the foreground's.
    EXPECT_EQ(AlphaComponent(BlendReg(0x7FFFFFFF, 0x00000000)), 0x7F);
    // The master alpha scales the foreground's own: 255 * 51 / 255 = 51, which is 0x33 of white
    // over black.
    EXPECT_EQ(BlendRegMaster(0xFFFFFFFF, kK, 51), 0xFF333333u);
    EXPECT_EQ(BlendRegMaster(0xFFFFFFFF, kK, 0), kK);
}

TEST(MergeReg, TransparentBackgroundAddsNoColor)
{
    // The background's blue has alpha 0 and must not tint the result; in the next line the
    // foreground's red is ignored for the same reason.
    EXPECT_EQ(MergeReg(0x80FF0000, 0x000000FF), 0x80FF0000u);
    EXPECT_EQ(MergeReg(0x00FF0000, 0x000000FF), 0x000000FFu);
    EXPECT_EQ(MergeReg(0x80FF0000, 0xFF0000FF), BlendReg(0x80FF0000, 0xFF0000FF));
    // Half over half: coverage 0.75; red keeps 2/3 of the color weight.
    const TColor32 m = MergeReg(0x80FF0000, 0x800000FF);
    // 128 + 128 - 128 * 128 / 255 = 191.75, rounded to 192. Red's share is 255 * 128 / 191.75 =
    // 170.2, and blue gets the rest.
    EXPECT_EQ(AlphaComponent(m), 192);
    EXPECT_EQ(RedComponent(m), 170);
    EXPECT_EQ(BlueComponent(m), 85);
}

TEST(Grayscale, KeepsAlphaAndUsesLumaWeights)
{
    EXPECT_EQ(Grayscale(0x40FF0000), 0x404C4C4Cu);  // 0.299 * 255 = 76.2
    EXPECT_EQ(Grayscale(0xFF00FF00), 0xFF969696u);  // 0.587 * 255 = 149.7
    EXPECT_EQ(Grayscale(0x000000FF), 0x001D1D1Du);  // 0.114 * 255 = 29.1
    TBitmap32 b(2, 1, 0x80FFFFFF);
    b.SetPixel(1, 0, 0x12FF0000);
    // The drawing settings go along with the copy, so the gray picture is drawn in the same mode
    // and strength as its source.
    b.DrawMode = TDrawMode::dmBlend;
    b.MasterAlpha = 170;
    const TBitmap32 g = GrayscaleCopy(b);
    EXPECT_EQ(g.Pixel(0, 0), 0x80FFFFFFu);
    EXPECT_EQ(g.Pixel(1, 0), 0x124C4C4Cu);
    EXPECT_EQ(g.DrawMode, TDrawMode::dmBlend);
    EXPECT_EQ(g.MasterAlpha, 170);
}

TEST(Fills, ClippedRectanglesAndInclusiveLines)
{
    TBitmap32 b(5, 4, kW);
    // Right and bottom are exclusive for rectangles, so 2 x 2 pixels remain; the lines below
    // include both ends.
    FillRect(b, -3, -3, 2, 2, kK);  // clipped at the top-left
    FillRect(b, 3, 1, 1, 3, kR);    // reversed: draws nothing
    HorzLine(b, 4, 3, 2, kR);       // both ends included, any order
    VertLine(b, 4, -100, 1, kR);
    HorzLine(b, 0, 7, 4, kR);                  // outside: nothing
    // Adding 1 to the inclusive end to get an exclusive one would overflow here, so clipping has
    // to come first.
    VertLine(b, INT32_MAX, 0, INT32_MAX, kR);  // far outside: nothing, no overflow
    EXPECT_EQ(Picture(b, {{kW, '.'}, {kK, '#'}, {kR, 'r'}}), "##..r\n"
                                                             "##..r\n"
                                                             ".....\n"
                                                             "..rrr\n");
}

TEST(Fills, LinesInEveryDirectionCoverBothEnds)
{
    TBitmap32 b(5, 5, kW);
    Line(b, 0, 0, 4, 4, kK);
    Line(b, 4, 0, 0, 4, kR);
    // Drawn last, so it covers the middle pixel, which the two diagonals had made black and then
    // red.
    Line(b, -10, 2, 20, 2, kK);  // clipped horizontal through the middle
    EXPECT_EQ(Picture(b, {{kW, '.'}, {kK, '#'}, {kR, 'r'}}), "#...r\n"
                                                             ".#.r.\n"
                                                             "#####\n"
                                                             ".r.#.\n"
                                                             "r...#\n");
    TBitmap32 steep(3, 5, kW);
    // The height is the longer side, so each row gets one pixel. In rows 3 and 1 the exact x is
    // 1.5 and 0.5, and the lower column is taken.
    Line(steep, 2, 4, 0, 0, kK);
    EXPECT_EQ(Picture(steep, {{kW, '.'}, {kK, '#'}}), "#..\n#..\n.#.\n.#.\n..#\n");
}

TEST(Fills, BlendVariantsBlendOncePerPixel)
{
    TBitmap32 b(2, 2, kK);
    const TColor32 half = 0x7FFFFFFF;
    LineBlend(b, 0, 0, 1, 1, half);  // the softened-corner diagonal
    EXPECT_EQ(b.Pixel(0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF7F7F7Fu);
    EXPECT_EQ(b.Pixel(1, 0), kK);
    HorzLineBlend(b, 0, 1, 1, half);
    EXPECT_EQ(b.Pixel(0, 1), 0xFF7F7F7Fu);
    // The diagonal had already touched this pixel, so the second line blends over that result,
    // once.
    EXPECT_EQ(b.Pixel(1, 1), BlendReg(half, 0xFF7F7F7F));
    FillRectBlend(b, 0, 0, 2, 2, 0x00FFFFFF);  // alpha 0: unchanged
    EXPECT_EQ(b.Pixel(1, 0), kK);
    VertLineBlend(b, 1, 0, 0, 0xFFFF0000);
    EXPECT_EQ(b.Pixel(1, 0), kR);
}

TEST(FillVGradient, RowWeightsFromFirstRowUpToOneStepShortOfC2)
{
    TBitmap32 b(3, 6, kW);
    const TColor32 c1 = 0xFF000000, c2 = 0x00FF0000;
    FillVGradient(b, 1, 1, 3, 6, c1, c2);  // rows 1..5, W = 0, 51, 102, 153, 204
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(b.Pixel(0, y), kW);
        // The weight of c2 grows by 255 / 5 = 51 a row and does not reach 255: the last row gets
        // 204.
        const TColor32 want = y == 0 ? kW : CombineReg(c2, c1, std::uint8_t((y - 1) * 51));
        EXPECT_EQ(b.Pixel(1, y), want) << y;
        EXPECT_EQ(b.Pixel(2, y), want) << y;
    }
    EXPECT_EQ(b.Pixel(1, 1), c1);
    // Alpha is mixed too and written as it is, not blended: 255 * 51 / 255 = 0x33, with red at 204
    // = 0xCC.
    EXPECT_EQ(b.Pixel(1, 5), 0x33CC0000u);
    FillVGradient(b, 0, 0, 3, 6, 0xFF123456, 0xFF123456);  // equal colors: plain fill
    EXPECT_EQ(b.Pixel(0, 5), 0xFF123456u);
    FillVGradient(b, 0, -4, 1, 2, c1, c2);  // clipped rows keep the weights of the whole span
    // The span has 6 rows from -4 on, so row 0 is four steps in: 4 * 255 / 6 = 170.
    EXPECT_EQ(b.Pixel(0, 0), CombineReg(c2, c1, 4 * 255 / 6));
}

TEST(DrawBitmap, OpaqueCopiesBlendHonoursMasterAlphaBothClip)
{
    TBitmap32 src(2, 2, 0x80FFFFFF);
    src.SetPixel(1, 1, 0x00FF0000);
    TBitmap32 dst(3, 3, kK);
    DrawBitmap(dst, 2, 2, src);  // opaque: pixel replaced, alpha and all
    EXPECT_EQ(dst.Pixel(2, 2), 0x80FFFFFFu);
    src.DrawMode = TDrawMode::dmBlend;
    // Only the source's pixel (1, 1) falls inside, at (0, 0).
    DrawBitmap(dst, -1, -1, src);
    EXPECT_EQ(dst.Pixel(0, 0), kK);  // the transparent pixel leaves dst alone
    src.SetPixel(1, 1, 0xFFFFFFFF);
    src.MasterAlpha = 51;
    // The source rectangle picks a single pixel and puts it at the target point itself, so (1, 0)
    // stays black.
    DrawBitmap(dst, 0, 0, src, {1, 1, 2, 2});
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF333333u);
    EXPECT_EQ(dst.Pixel(1, 0), kK);
    DrawBitmap(dst, INT32_MAX, INT32_MIN, src);  // far away: nothing, no overflow
}

TEST(CopyRect, ClipsSourceAndTargetAndHandlesOverlap)
{
    TBitmap32 src(3, 1);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    src.SetPixel(2, 0, 3);
    TBitmap32 dst(3, 2, 0);
    CopyRect(dst, 1, 1, src, {-1, 0, 3, 1});  // column -1 of src does not exist: starts at x 2
    EXPECT_EQ(dst.Pixel(0, 1), 0u);
    EXPECT_EQ(dst.Pixel(1, 1), 0u);
    EXPECT_EQ(dst.Pixel(2, 1), 1u);
    // Source and target overlap in one bitmap; a plain copy from left to right would read its own
    // output and give 1, 1, 1 instead of 1, 1, 2.
    CopyRect(src, 1, 0, src, {0, 0, 2, 1});
    EXPECT_EQ(src.Pixel(0, 0), 1u);
    EXPECT_EQ(src.Pixel(1, 0), 1u);
    EXPECT_EQ(src.Pixel(2, 0), 2u);
}

TEST(StretchRect, NearestWithCentresAligned)
{
    TBitmap32 src(3, 1);
    for (int x = 0; x < 3; ++x)
        src.SetPixel(x, 0, TColor32(x + 1));
    TBitmap32 dst(8, 2, 0);
    // Each source pixel covers two target columns, and columns 0 and 7 outside the target
    // rectangle keep their 0.
    StretchRect(dst, {1, 0, 7, 2}, src, {0, 0, 3, 1});
    const TColor32 want[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.Pixel(x, 1), want[x]) << x;
    TBitmap32 small(2, 1, 0);
    // The target centres 0.5 and 1.5 times 3 / 2 give 0.75 and 2.25, so columns 0 and 2 are taken
    // and the middle one is skipped.
    StretchRect(small, {0, 0, 2, 1}, src, {0, 0, 3, 1});  // reduction picks the centre-nearest
    EXPECT_EQ(small.Pixel(0, 0), 1u);
    EXPECT_EQ(small.Pixel(1, 0), 3u);
}

}  // namespace
}  // namespace huebench
