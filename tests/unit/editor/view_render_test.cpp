// The view's back buffer: background, checkerboard, enlarged and reduced image.
#include "editor/view_render.h"
#include "imaging/draw.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

TViewRenderParams Params(TRect r, bool blended = false, int threads = 0)
{
    TViewRenderParams p;
    p.ImageRect = r;
    p.Blended = blended;
    p.Threads = threads;
    return p;
}

TBitmap32 Buffer(int w, int h)
{
    return TBitmap32(w, h, 0x12345678);  // garbage: every pixel must be drawn
}

}  // namespace

TEST(ViewRender, EnlargedPixelsHaveSharpEdgesOnWholeBufferPixels)
{
    TBitmap32 img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.SetPixel(x, y, 0x00000000u | TColor32(x * 16 + y));  // alpha 0: ignored when opaque
    TBitmap32 buf = Buffer(20, 20);
    RenderImageView(buf, img, Params({-4, -4, 28, 28}));  // 800 %, scrolled by half a pixel
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(buf.Pixel(x, y), 0xFF000000u | TColor32(((x + 4) / 8) * 16 + (y + 4) / 8))
                << x << "," << y;
}

TEST(ViewRender, HalfSizeAveragesWholeFootprintsSoFineLinesTurnGray)
{
    // One-pixel black and white columns, the worst case for moiré: at 50 % every pixel is the same gray.
    TBitmap32 img(40, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            img.SetPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    TBitmap32 buf = Buffer(30, 9);
    RenderImageView(buf, img, Params({5, 2, 25, 7}));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 2 && y < 7;
            ASSERT_EQ(buf.Pixel(x, y), inside ? 0xFF808080u : ViewBackground) << x << "," << y;
        }
}

TEST(ViewRender, StrongReductionSamplesWithinEachFootprint)
{
    // 1000 x 1000 shown at 10 x 10: each buffer pixel averages only its own 100 x 100 block.
    TBitmap32 img(1000, 1000, 0xFF000000);
    FillRect(img, 500, 0, 1000, 1000, 0xFF00FF00);
    TBitmap32 buf = Buffer(10, 10);
    RenderImageView(buf, img, Params({0, 0, 10, 10}));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(buf.Pixel(x, 3), x < 5 ? 0xFF000000u : 0xFF00FF00u) << x;
}

TEST(ViewRender, CheckerboardLiesOnlyUnderTheImageAndMovesWithIt)
{
    TBitmap32 img(32, 32, 0x00000000);  // fully transparent
    img.DrawMode = TDrawMode::dmBlend;
    TBitmap32 buf = Buffer(40, 40);
    TViewRenderParams p = Params({4, 4, 36, 36}, true);
    RenderImageView(buf, img, p);
    EXPECT_EQ(buf.Pixel(3, 10), ViewBackground);
    EXPECT_EQ(buf.Pixel(36, 10), ViewBackground);
    EXPECT_EQ(buf.Pixel(4, 4), CheckerGray);  // top-left square gray
    EXPECT_EQ(buf.Pixel(11, 11), CheckerGray);
    EXPECT_EQ(buf.Pixel(12, 4), CheckerWhite);
    EXPECT_EQ(buf.Pixel(4, 12), CheckerWhite);
    EXPECT_EQ(buf.Pixel(12, 12), CheckerGray);

    // Scrolled 19 pixels left: the origin is -19 mod 16 = -3, so column 5 starts a white square.
    TBitmap32 wide(64, 32, 0x00000000);
    p.ImageRect = {-19, 4, 45, 36};
    RenderImageView(buf, wide, p);
    EXPECT_EQ(buf.Pixel(0, 4), CheckerGray);
    EXPECT_EQ(buf.Pixel(4, 4), CheckerGray);
    EXPECT_EQ(buf.Pixel(5, 4), CheckerWhite);
    EXPECT_EQ(buf.Pixel(13, 4), CheckerGray);
    EXPECT_EQ(buf.Pixel(39, 3), ViewBackground);

    // On a HiDPI buffer the squares grow with the screen.
    p.ImageRect = {0, 0, 32, 32};
    p.CheckerSquare = 16;
    RenderImageView(buf, img, p);
    EXPECT_EQ(buf.Pixel(15, 0), CheckerGray);
    EXPECT_EQ(buf.Pixel(16, 0), CheckerWhite);
}

TEST(ViewRender, TransparentPixelsBlendOverTheCheckerboardEnlargedAndReduced)
{
    TBitmap32 img(2, 2, 0x80FF0000);
    TBitmap32 buf = Buffer(4, 4);
    RenderImageView(buf, img, Params({0, 0, 4, 4}, true));
    const TColor32 expected = 0xFF000000u | (TColor32((255 * 128 + 207 * 127 + 127) / 255) << 16) |
                              (TColor32((207 * 127 + 127) / 255) << 8) | TColor32((207 * 127 + 127) / 255);
    EXPECT_EQ(buf.Pixel(1, 1), expected);

    // Reduced, half transparent and half opaque: the average's coverage is what blends.
    TBitmap32 mixed(2, 1);
    mixed.SetPixel(0, 0, 0x00FFFFFF);  // transparent white must not lighten the result
    mixed.SetPixel(1, 0, 0xFF000000);
    TBitmap32 one = Buffer(1, 1);
    RenderImageView(one, mixed, Params({0, 0, 1, 1}, true));
    EXPECT_EQ(one.Pixel(0, 0), 0xFF686868u);  // half of gray $CF over black, rounded
}

TEST(ViewRender, TwoThreadsDrawTheSameAsOne)
{
    TBitmap32 img(997, 601);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            img.SetPixel(x, y, TColor32(x * 2654435761u ^ y * 40503u));
    for (const bool blended : {false, true}) {
        TBitmap32 a = Buffer(300, 200), b = Buffer(300, 200);
        const TRect r{-13, 7, 320, 207};
        RenderImageView(a, img, Params(r, blended, 1));
        RenderImageView(b, img, Params(r, blended, 2));
        EXPECT_TRUE(a == b) << blended;
    }
}

TEST(ImageLayerCache, ScrollingDrawsTheSameAsDrawingAfresh)
{
    TBitmap32 img(997, 601);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            img.SetPixel(x, y, TColor32(x * 2654435761u ^ y * 40503u));
    const struct {
        TRect Start;
        int Dx, Dy;
    } cases[] = {
        {{-13, -7, 320, 193}, 5, 0},         // reduced, right
        {{-40, -30, 320, 193}, -16, 9},      // reduced, diagonal
        {{-800, -900, 7176, 4308}, 0, -16},  // enlarged 7.2x, up
        {{-800, -900, 7176, 4308}, 37, 16},  // enlarged, diagonal
        {{-10, -10, 987, 591}, 0, 300},      // 100 %, more than the view: drawn afresh
    };
    for (const bool blended : {false, true})
        for (const auto& c : cases) {
            TImageLayerCache cache;
            TViewRenderParams p = Params(c.Start, blended);
            p.Draft = c.Start.Width() < img.Width();
            cache.Render(img, 1, 300, 200, p);
            p.ImageRect = {c.Start.Left + c.Dx, c.Start.Top + c.Dy, c.Start.Right + c.Dx,
                           c.Start.Bottom + c.Dy};
            const TBitmap32 scrolled = cache.Render(img, 1, 300, 200, p);
            TBitmap32 fresh = Buffer(300, 200);
            RenderImageView(fresh, img, p);
            EXPECT_TRUE(scrolled == fresh) << blended << " " << c.Dx << "," << c.Dy;
        }
}

TEST(ImageLayerCache, NewPixelsOrAnotherLookDrawAgain)
{
    TBitmap32 img(50, 50, 0xFF102030);
    TImageLayerCache cache;
    TViewRenderParams p = Params({0, 0, 50, 50});
    EXPECT_EQ(cache.Render(img, 1, 60, 60, p).Pixel(10, 10), 0xFF102030u);
    FillRect(img, 0, 0, 50, 50, 0xFF405060);
    EXPECT_EQ(cache.Render(img, 1, 60, 60, p).Pixel(10, 10), 0xFF102030u);  // same version: kept
    EXPECT_EQ(cache.Render(img, 2, 60, 60, p).Pixel(10, 10), 0xFF405060u);
    p.ImageRect = {0, 0, 100, 100};
    EXPECT_EQ(cache.Render(img, 2, 60, 60, p).Pixel(55, 55), 0xFF405060u);
    EXPECT_EQ(cache.Render(img, 2, 70, 60, p).Width(), 70);
}

// A strong reduction (here 20 image pixels a screen pixel) reads one image row per screen row and
// averages four samples spread across each pixel's footprint, each channel on its own.
TEST(ViewRender, StrongReductionAveragesFourSamplesPerChannel)
{
    TBitmap32 buf = Buffer(50, 50);
    TBitmap32 flat(1000, 1000, 0xFF123456u);
    RenderImageView(buf, flat, Params({0, 0, 50, 50}));
    EXPECT_EQ(buf.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(buf.Pixel(49, 49), 0xFF123456u);

    // One-pixel stripes of two colours: an even gray-ish mix, never one stripe's colour.
    TBitmap32 stripes(1000, 1000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            stripes.SetPixel(x, y, (x & 1) ? 0xFFFF00FFu : 0xFF00FF00u);
    RenderImageView(buf, stripes, Params({0, 0, 50, 50}));
    EXPECT_EQ(buf.Pixel(10, 10), 0xFF808080u);

    // Half-transparent red over the checkerboard: the samples' coverage decides the blend.
    TBitmap32 red(1000, 1000, 0x80FF0000u);
    RenderImageView(buf, red, Params({0, 0, 50, 50}, true));
    const auto blend = [](std::uint32_t channel, std::uint32_t bg) {
        const std::uint32_t rest = 4 * 255 - 4 * 128;
        return (4 * channel * 128 + bg * rest + 510) / 1020;
    };
    for (const auto& [x, bg] : {std::pair{0, CheckerGray}, std::pair{8, CheckerWhite}}) {
        const std::uint32_t v = bg & 0xFF;
        const TColor32 expected = 0xFF000000u | (blend(255, v) << 16) | (blend(0, v) << 8) | blend(0, v);
        EXPECT_EQ(buf.Pixel(x, 0), expected) << x;
    }
}
