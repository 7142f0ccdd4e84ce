/*
 * Checks anti-aliased shapes against plain geometry. Shapes are added to a TCoverageMask, Resolve
 * turns them into one value from 0 to 255 per pixel, and ApplyCoverage uses such values to lay a
 * color over a bitmap. The first tests compare sums and single values of the mask; the last feeds
 * hand-written coverage to the blending, so it does not depend on the shapes.
 */
#include "imaging/coverage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <numeric>

namespace huebench {
namespace {

// A fully covered pixel adds 255 / 255 = 1, so the sum is the area in pixels.
double CoveredArea(const TCoverageMask& m)
{
    const auto c = m.Resolve();
    return std::accumulate(c.begin(), c.end(), 0.0) / 255.0;
}

TEST(Coverage, EachPixelGetsTheAreaTheShapeCoversInIt)
{
    struct Case {
        const char* name;
        std::function<void(TCoverageMask&)> add;
        double area;
    };
    const double pi = std::numbers::pi;
    // Expected areas follow from the part inside the 20 x 16 mask: {15.5, 10, 40, 30} keeps 4.5 x
    // 6. The stroke is a 12 x 4 bar plus two round ends of radius 2, together a circle of area 4
    // pi.
    const Case cases[] = {
        {"rect on fractions",
         [](TCoverageMask& m) {
             m.AddRect({1.25, 2.5, 5.75, 4.5});
         },
         4.5 * 2},
        {"triangle",
         [](TCoverageMask& m) {
             m.AddContour({{2, 2}, {17.5, 3}, {5, 14.25}});
         },
         0.5 * std::abs((17.5 - 2) * (14.25 - 2) - (3 - 2) * (5 - 2))},
        {"ellipse",
         [](TCoverageMask& m) {
             m.AddEllipse({2.5, 3, 18.5, 11});
         },
         pi * 8 * 4},
        {"clipped by the mask",
         [](TCoverageMask& m) {
             m.AddRect({-7, -3, 4, 2.5});
         },
         4 * 2.5},
        {"clipped right and below",
         [](TCoverageMask& m) {
             m.AddRect({15.5, 10, 40, 30});
         },
         4.5 * 6},
        {"overlapping shapes cover once",
         [](TCoverageMask& m) {
             m.AddRect({2, 2, 10, 10});
             m.AddRect({6, 6, 14, 14});
         },
         64 + 64 - 16},
        {"a hole cuts its shape",
         [](TCoverageMask& m) {
             m.AddRect({2, 2, 12, 12});
             m.AddRect({4.5, 4.5, 9.5, 9.5}, true);
         },
         100 - 25},
        {"a hole alone paints nothing",
         [](TCoverageMask& m) {
             m.AddRect({2, 2, 12, 12}, true);
         },
         0},
        {"stroke",
         [](TCoverageMask& m) {
             m.AddStroke({{3, 8}, {15, 8}}, 4);
         },
         12 * 4 + pi * 4},
    };
    for (const Case& c : cases) {
        TCoverageMask mask({0, 0, 20, 16});
        c.add(mask);
        // Allows 2 percent, but never less than 0.02 pixels, so the case with area 0 has some
        // tolerance too.
        EXPECT_NEAR(CoveredArea(mask), c.area, 0.02 * std::max(c.area, 1.0)) << c.name;
    }
}

TEST(Coverage, WholePixelEdgesAreExactAndTheMaskMayStartAnywhere)
{
    // Resolve counts from the mask's own corner, row by row: x = 11 becomes column 1 and y = 21
    // row 1. The rectangle runs past the bottom and is cut at 25.
    TCoverageMask mask({10, 20, 16, 25});
    mask.AddRect({11, 21, 14, 30});
    const auto c = mask.Resolve();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(c[std::size_t(y * 6 + x)], (x >= 1 && x < 4 && y >= 1) ? 255 : 0) << x << "," << y;
}

TEST(Coverage, OverIsBlendedByCoverageAndMultiplyKeepsDarkPixels)
{
    TBitmap32 bmp(3, 1);
    bmp.SetPixel(0, 0, 0xFFFFFFFF);
    bmp.SetPixel(1, 0, 0xFF000000);
    bmp.SetPixel(2, 0, 0x00000000);
    // Copied before any blending, so both modes start from the same white, black and transparent
    // pixels.
    TBitmap32 over = bmp;
    ApplyCoverage(over, {0, 0, 3, 1}, {255, 255, 255}, 0xFFFF0000);
    EXPECT_EQ(over.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(over.Pixel(2, 0), 0xFFFF0000u);
    ApplyCoverage(bmp, {0, 0, 3, 1}, {255, 255, 255}, 0xFFFFFF00, TCoverBlend::Multiply);
    EXPECT_EQ(bmp.Pixel(0, 0), 0xFFFFFF00u);        // white paper takes the marker's color
    EXPECT_EQ(bmp.Pixel(1, 0), 0xFF000000u);        // black letters stay black
    EXPECT_GT(AlphaComponent(bmp.Pixel(2, 0)), 0);  // a transparent spot shows the mark
    EXPECT_LT(AlphaComponent(bmp.Pixel(2, 0)), 255);
}

}  // namespace
}  // namespace huebench
