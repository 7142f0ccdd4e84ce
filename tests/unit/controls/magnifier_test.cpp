#include "controls/magnifier_render.h"
#include "platform/device_pixels.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

TEST(Magnifier, PixelCountIsOddAndFitsAtEveryZoom)
{
    EXPECT_EQ(MagnifierPixelCount(8), 15);
    EXPECT_EQ(MagnifierPixelCount(4), 31);
    EXPECT_EQ(MagnifierPixelCount(16), 7);
    for (int zoom = kMagnifierMinZoom; zoom <= kMagnifierMaxZoom; ++zoom) {
        const int n = MagnifierPixelCount(zoom);
        EXPECT_EQ(n % 2, 1) << zoom;
        EXPECT_LE(n * zoom, kMagnifierMaxSide) << zoom;
    }
    // Out of range asks are held to the range.
    EXPECT_EQ(MagnifierPixelCount(1), MagnifierPixelCount(4));
    EXPECT_EQ(MagnifierZoomStep(16, 1), 16);
    EXPECT_EQ(MagnifierZoomStep(4, -3), 4);
    EXPECT_EQ(MagnifierZoomStep(8, 2), 10);
}

TEST(Magnifier, SourceRectIsCentredOnThePickedPixel)
{
    EXPECT_EQ(MagnifierSourceRect({100, 50}, 15), (TRect{93, 43, 108, 58}));
    EXPECT_EQ(MagnifierSourceRect({0, 0}, 7), (TRect{-3, -3, 4, 4}));
}

TEST(Magnifier, PlacementFlipsAtMonitorEdgesAndNeverCoversTheReadPixels)
{
    const TRect left{0, 0, 1920, 1080};
    const TRect right{1920, 200, 3200, 1224};  // a second monitor, lower and smaller
    const int w = 122, h = 142;
    struct Case {
        TIntPoint Pointer;
        TRect Monitor;
        TIntPoint Expected;
    } cases[] = {
        {{500, 500}, left, {524, 524}},             // below right
        {{1900, 500}, left, {1900 - 24 - w, 524}},  // right edge: to the left
        {{500, 1070}, left, {524, 1070 - 24 - h}},  // bottom edge: above
        {{1910, 1075}, left, {1910 - 24 - w, 1075 - 24 - h}},
        {{1925, 205}, right, {1949, 229}},  // top left of the second monitor
        {{3190, 1220}, right, {3190 - 24 - w, 1220 - 24 - h}},
    };
    for (const Case& c : cases) {
        const TIntPoint p = PlaceMagnifier(c.Pointer, w, h, c.Monitor);
        EXPECT_EQ(p, c.Expected) << c.Pointer.X << "," << c.Pointer.Y;
        // Inside the pointer's monitor.
        EXPECT_GE(p.X, c.Monitor.Left);
        EXPECT_GE(p.Y, c.Monitor.Top);
        EXPECT_LE(p.X + w, c.Monitor.Right);
        EXPECT_LE(p.Y + h, c.Monitor.Bottom);
        // Clear of the widest square read around the pointer (31 pixels at zoom 4).
        const TRect read = MagnifierSourceRect(c.Pointer, MagnifierPixelCount(4));
        const bool apart =
            p.X >= read.Right || p.X + w <= read.Left || p.Y >= read.Bottom || p.Y + h <= read.Top;
        EXPECT_TRUE(apart) << c.Pointer.X << "," << c.Pointer.Y;
    }
}

TEST(Magnifier, NudgeMovesByOneOrTenDevicePixelsWithinTheDesktop)
{
    const TRect desktop{-1280, 0, 1920, 1080};
    EXPECT_EQ(NudgeDevicePixel({10, 10}, 1, 0, false, desktop), (TIntPoint{11, 10}));
    EXPECT_EQ(NudgeDevicePixel({10, 10}, 0, -1, true, desktop), (TIntPoint{10, 0}));
    EXPECT_EQ(NudgeDevicePixel({-1275, 5}, -1, 0, true, desktop), (TIntPoint{-1280, 5}));
    EXPECT_EQ(NudgeDevicePixel({1919, 1079}, 1, 1, false, desktop), (TIntPoint{1919, 1079}));
}

TEST(Magnifier, DevicePixelsSurviveTheRoundTripAtFractionalScales)
{
    // Every device pixel maps to a logical point that maps back to it, so a nudge of one device
    // pixel is never lost or doubled, on a screen at the origin and on one to the right.
    for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        for (const TScreenScale screen : {TScreenScale{0, 0, ratio}, TScreenScale{1920, 120, ratio}}) {
            for (int i = 0; i < 400; ++i) {
                const TDevicePixel d{int(screen.OriginX) + i * 7 % 300, int(screen.OriginY) + i};
                double x = 0, y = 0;
                DevicePixelToGlobal(d, screen, x, y);
                EXPECT_EQ(GlobalToDevicePixel(x, y, screen), d) << ratio << " " << d.X << "," << d.Y;
                // One pixel to the right is one pixel to the right, also after the trip.
                const TIntPoint next = NudgeDevicePixel({d.X, d.Y}, 1, 0, false, {});
                DevicePixelToGlobal({next.X, next.Y}, screen, x, y);
                EXPECT_EQ(GlobalToDevicePixel(x, y, screen).X, d.X + 1);
            }
        }
    }
}

TEST(Magnifier, RenderEnlargesFramesTheCentreAndShowsOffScreenPixels)
{
    TBitmap32 src(3, 3, 0xFF0000FF);  // blue
    src.SetPixel(1, 1, 0xFFFFFFFF);   // a white centre gets a black frame
    src.SetPixel(0, 0, 0x00000000);   // off the screen
    const TBitmap32 out = RenderMagnifier(src, 8);
    ASSERT_EQ(out.Width(), 24);
    ASSERT_EQ(out.Height(), 24);
    EXPECT_EQ(out.Pixel(12, 12), 0xFFFFFFFFu);     // inside the centre block
    EXPECT_EQ(out.Pixel(8 - 1, 12), 0xFF000000u);  // the frame just outside it
    EXPECT_EQ(out.Pixel(20, 20), 0xFF0000FFu);     // a blue block away from grid and frame
    EXPECT_EQ(out.Pixel(3, 3), 0xFF303030u);       // the off-screen pixel
    EXPECT_EQ(MagnifierFrameColor(0xFF101010), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace huebench
