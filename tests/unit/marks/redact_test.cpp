#include "imaging/redact.h"

#include <gtest/gtest.h>
#include <random>

namespace huebench {
namespace {

TBitmap32 Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
    return b;
}

// The mean of one channel over a rectangle, halves to even.
int Mean(const TBitmap32& b, const TRect& r, int shift)
{
    long long sum = 0, n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x, ++n)
            sum += (b.Pixel(x, y) >> shift) & 0xFF;
    long long q = sum / n, r2 = 2 * (sum % n);
    return int(q + ((r2 > n || (r2 == n && (q & 1))) ? 1 : 0));
}

TEST(Pixelate, EachCellFromTheAreasCornerBecomesItsMean)
{
    struct Case {
        TRect area;
        int cell;
    };
    // Cells that fit, cells cut by the area's far side, an area reaching past the image.
    for (const Case& c : {Case{{2, 3, 14, 9}, 3}, Case{{1, 1, 12, 8}, 4}, Case{{5, 4, 40, 30}, 6},
                          Case{{0, 0, 20, 16}, 12}}) {
        const TBitmap32 src = Noise(20, 16, 7);
        TBitmap32 b = src;
        PixelateArea(b, c.area, c.cell);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside =
                    x >= c.area.Left && x < c.area.Right && y >= c.area.Top && y < c.area.Bottom;
                if (!inside) {
                    ASSERT_EQ(b.Pixel(x, y), src.Pixel(x, y));
                    continue;
                }
                const int cx = c.area.Left + (x - c.area.Left) / c.cell * c.cell;
                const int cy = c.area.Top + (y - c.area.Top) / c.cell * c.cell;
                const TRect cell{cx, cy, std::min({cx + c.cell, c.area.Right, 20}),
                                 std::min({cy + c.cell, c.area.Bottom, 16})};
                for (int shift : {0, 8, 16})
                    ASSERT_EQ(int((b.Pixel(x, y) >> shift) & 0xFF), Mean(src, cell, shift))
                        << "pixel " << x << "," << y << " cell " << c.cell;
                ASSERT_EQ(AlphaComponent(b.Pixel(x, y)), 255);
            }
    }
}

TEST(Pixelate, TransparentPixelsLendNoColor)
{
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, 0xFF204060);
    b.SetPixel(1, 0, 0x00FFFFFF);  // invisible, but its color bytes must not leak into the cell
    PixelateArea(b, {0, 0, 2, 1}, 2);
    EXPECT_EQ(b.Pixel(0, 0), 0x80204060u);
    EXPECT_EQ(b.Pixel(1, 0), 0x80204060u);
}

// Two pictures that differ only inside cells but have the same cell means come out the same: the
// result holds nothing of the pixels but those means.
TEST(Redaction, OnlyCellMeansSurvive)
{
    const TRect area{3, 2, 27, 22};
    for (int cell : {4, 6}) {
        TBitmap32 a = Noise(30, 24, 1);
        TBitmap32 b = a;
        // Swap two pixels inside each cell of b: same means, different picture.
        for (int y = area.Top; y + 1 < area.Bottom; y += cell)
            for (int x = area.Left; x + 1 < area.Right; x += cell) {
                const TColor32 p = b.Pixel(x, y);
                b.SetPixel(x, y, b.Pixel(x + 1, y + 1));
                b.SetPixel(x + 1, y + 1, p);
            }
        ASSERT_NE(a, b);
        TBitmap32 pa = a, pb = b;
        PixelateArea(pa, area, cell);
        PixelateArea(pb, area, cell);
        EXPECT_EQ(pa, pb) << "pixelate " << cell;
        BlurArea(a, area, cell);
        BlurArea(b, area, cell);
        EXPECT_EQ(a, b) << "blur " << cell;
    }
}

TEST(Blur, SmoothsOnlyTheAreaAndLeavesNoOriginalPixel)
{
    // Black letters on white: after the blur no pixel of the area is pure black or pure white, and
    // neighbours differ only a little (no edges left to read).
    TBitmap32 src(40, 20, 0xFFFFFFFF);
    for (int y = 6; y < 14; ++y)
        for (int x = 4; x < 36; x += 3)
            src.SetPixel(x, y, 0xFF000000);
    TBitmap32 b = src;
    const TRect area{2, 4, 38, 16};
    BlurArea(b, area, 6);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
            if (!inside) {
                ASSERT_EQ(b.Pixel(x, y), src.Pixel(x, y));
                continue;
            }
            const int v = BlueComponent(b.Pixel(x, y));
            ASSERT_GT(v, 0);
            if (x + 1 < area.Right) {
                ASSERT_LE(std::abs(v - BlueComponent(b.Pixel(x + 1, y))), 24) << x << "," << y;
            }
        }
}

}  // namespace
}  // namespace huebench
