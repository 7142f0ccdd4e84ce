// Zoom steps, best fit, coordinates, scrolling and the overlay scroll bars' geometry.
#include "editor/zoom_model.h"

#include <gtest/gtest.h>
#include <vector>

using namespace huebench;

TEST(NearestInt, HalvesGoToTheEvenNeighbour)
{
    // Ties are the reason for this table: rounding halves away from zero would turn 2.5 into 3 and
    // -0.5 into -1, while 2.49 and 2.51 come out the same under both rules.
    const struct {
        double V;
        int Expected;
    } cases[] = {{0.5, 0},  {1.5, 2},  {2.5, 2},    {-0.5, 0}, {-1.5, -2},
                 {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestInt(c.V), c.Expected) << c.V;
}

TEST(ZoomModel, StepsWalkTheTableBothWaysAndStopAtItsEnds)
{
    TZoomModel m;
    m.SetViewSize(400, 300);
    m.SetImageSize(200, 100);
    std::vector<float> up;
    // Twelve steps lead from 100 % to a factor of 100; the last two calls must leave it alone, so
    // 100 appears three times.
    for (int i = 0; i < 14; ++i) {
        m.ZoomIn();
        up.push_back(m.Scale());
    }
    EXPECT_EQ(up, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 12, 16, 32, 64, 100, 100, 100}));
    EXPECT_FALSE(m.ZoomIn());

    m.ActualSize();
    std::vector<float> down;
    for (int i = 0; i < 16; ++i) {
        m.ZoomOut();
        down.push_back(m.Scale());
    }
    // Floats are compared exactly, so the model has to hold the same values as these expressions:
    // 2.0f / 3, not a rounded 0.667.
    EXPECT_EQ(down, (std::vector<float>{2.0f / 3, 0.5f, 1.0f / 3, 0.25f, 1.0f / 6, 0.125f, 1.0f / 12, 0.0625f,
                                        0.05f, 0.04f, 0.03f, 0.02f, 0.015f, 0.01f, 0.01f, 0.01f}));
    EXPECT_FALSE(m.ZoomOut());
    // At 1 % a 200-pixel image is 2 pixels wide; never less than one pixel.
    EXPECT_EQ(m.DisplayedWidth(), 2);
    EXPECT_EQ(m.DisplayedHeight(), 1);
}

TEST(ZoomModel, BestFitRoundsHalvesToEvenAndNeverEnlarges)
{
    const struct {
        int W, H, VW, VH, DW, DH;
    } cases[] = {
        {1000, 500, 300, 300, 300, 150},  // width decides
        {500, 1000, 300, 300, 150, 300},  // height decides
        {5, 10, 100, 5, 2, 5},            // 2.5 -> 2
        {7, 10, 100, 5, 4, 5},            // 3.5 -> 4
        {10, 5, 5, 100, 5, 2},            // 2.5 -> 2 on the other axis
        {50, 40, 400, 300, 50, 40},       // smaller than the view: 100 %
    };
    for (const auto& c : cases) {
        TZoomModel m;
        m.SetViewSize(c.VW, c.VH);
        m.SetImageSize(c.W, c.H);
        // BestFit reports a change of mode as well as of factor: the 50 x 40 image is already at
        // 100 %, yet the first call returns true.
        EXPECT_TRUE(m.BestFit());
        EXPECT_EQ(m.DisplayedWidth(), c.DW) << c.W << "x" << c.H;
        EXPECT_EQ(m.DisplayedHeight(), c.DH) << c.W << "x" << c.H;
        EXPECT_FALSE(m.BestFit());  // already there: nothing changes
    }
}

TEST(ZoomModel, BestFitIsCenteredAndFollowsTheViewSize)
{
    TZoomModel m;
    m.SetViewSize(400, 300);
    m.SetImageSize(50, 40);
    m.BestFit();
    // (400 - 50) / 2 = 175 and (300 - 40) / 2 = 130; right and bottom lie one past the last pixel.
    EXPECT_EQ(m.ViewImageRect(), (TRect{175, 130, 225, 170}));
    // No second BestFit call: while the mode is on, a new view size refits the image, here to 40 /
    // 50 = 0.8, which makes the height 40 * 0.8 = 32.
    m.SetViewSize(40, 300);
    EXPECT_EQ(m.DisplayedWidth(), 40);
    EXPECT_EQ(m.DisplayedHeight(), 32);
}

TEST(ZoomModel, StepFromAFittedFactorLeavesBestFit)
{
    for (const bool in : {true, false}) {
        TZoomModel m;
        m.SetViewSize(430, 430);
        m.SetImageSize(1000, 1000);
        m.BestFit();
        // 0.43 is not one of the steps, so zooming goes to the nearest step on the wanted side:
        // 1/2 above, 1/3 below.
        EXPECT_DOUBLE_EQ(m.Factor(), 0.43);
        EXPECT_TRUE(in ? m.ZoomIn() : m.ZoomOut());
        EXPECT_FALSE(m.IsBestFit());
        EXPECT_EQ(m.Scale(), in ? 0.5f : 1.0f / 3);
    }
}

TEST(ZoomModel, ActualSizeDoesNothingAtOneHundredPercent)
{
    TZoomModel m;
    m.SetViewSize(100, 100);
    m.SetImageSize(10, 10);
    EXPECT_FALSE(m.ActualSize());
    m.BestFit();
    // The factor is 1 before and after; leaving best fit is the change that is reported.
    EXPECT_TRUE(m.ActualSize());
    EXPECT_FALSE(m.IsBestFit());
}

TEST(ZoomModel, ControlToImageUsesOneFactorAndTheImageRect)
{
    TZoomModel m;
    m.SetViewSize(100, 100);
    m.SetImageSize(10, 10);
    // Centered at 100 %.
    EXPECT_EQ(m.ControlToImage(45, 45), (TFloatPoint{0, 0}));
    EXPECT_EQ(m.ControlToImage(50.5, 47), (TFloatPoint{5.5, 2}));
    // 800 % of 50 x 50, scrolled.
    m.SetImageSize(50, 50);
    for (int i = 0; i < 7; ++i)
        m.ZoomIn();
    ASSERT_EQ(m.Scale(), 8.0f);
    // Zooming keeps the middle of the view in place, so the position is not 0 after seven steps
    // and has to be set.
    m.SetScroll(0, 0);
    EXPECT_EQ(m.ControlToImage(12, 20), (TFloatPoint{1.5, 2.5}));
    // The position moves the image left and up, so it is added before dividing: (12 + 80) / 8 =
    // 11.5 and (20 + 16) / 8 = 4.5.
    m.SetScroll(80, 16);
    EXPECT_EQ(m.ViewImageRect(), (TRect{-80, -16, 320, 384}));
    EXPECT_EQ(m.ControlToImage(12, 20), (TFloatPoint{11.5, 4.5}));
    EXPECT_EQ(m.ImageToControl(11.5, 4.5), (TFloatPoint{12, 20}));
}

TEST(ZoomModel, ScrollingIsClampedToTheDisplayedImage)
{
    TZoomModel m;
    m.SetViewSize(100, 50);
    m.SetImageSize(300, 60);
    // False means nothing moved. The range starts at 0 and ends at image minus view: 300 - 100 =
    // 200 across, 60 - 50 = 10 down.
    EXPECT_FALSE(m.ScrollBy(-16, -16));
    EXPECT_TRUE(m.ScrollBy(1000, 1000));
    EXPECT_EQ(m.ScrollX(), 200);
    EXPECT_EQ(m.ScrollY(), 10);
    // Zooming out so the image fits leaves nothing to scroll.
    for (int i = 0; i < 3; ++i)
        m.ZoomOut();
    // The third step is 1/3: 300 / 3 = 100 is exactly the view's width.
    EXPECT_EQ(m.ScrollX(), 0);
    EXPECT_EQ(m.ScrollY(), 0);
    // A smaller image clamps the position again.
    m.ActualSize();
    m.SetScroll(200, 10);
    m.SetImageSize(150, 60);
    EXPECT_EQ(m.ScrollX(), 50);
}

TEST(ZoomModel, ZoomKeepsThePointInTheMiddleOfTheView)
{
    TZoomModel m;
    m.SetViewSize(200, 100);
    m.SetImageSize(1000, 1000);
    // The middle of the view now shows image point (400, 450). At 200 % that takes position (700,
    // 850); the tolerance of half an image pixel leaves room for rounding.
    m.SetScroll(300, 400);
    const TFloatPoint before = m.ControlToImage(100, 50);
    m.ZoomIn();
    const TFloatPoint after = m.ControlToImage(100, 50);
    EXPECT_NEAR(after.X, before.X, 0.5);
    EXPECT_NEAR(after.Y, before.Y, 0.5);
}

TEST(Scrollbars, OneBarTakesTheWholeTrackAndTwoBarsShortenBoth)
{
    // 10000 pixels in a 400-pixel view: 16 would be too short, the thumb is 27.
    TScrollbarGeometry g = ComputeScrollbars({0, 0, 10000, 300}, 400, 300);
    EXPECT_TRUE(g.NeedH);
    EXPECT_FALSE(g.NeedV);
    EXPECT_EQ(g.HorzTrack, 400);
    EXPECT_EQ(g.HorzThumb, (TRect{0, 291, 27, 300}));
    EXPECT_TRUE(g.VertThumb.IsEmpty());
    // Scrolled to the far end the thumb ends at the track's end.
    g = ComputeScrollbars({-9600, 0, 400, 300}, 400, 300);
    EXPECT_EQ(g.HorzThumb, (TRect{373, 291, 400, 300}));

    g = ComputeScrollbars({0, 0, 1000, 1000}, 400, 300);
    EXPECT_TRUE(g.NeedH && g.NeedV);
    // With both bars each track gives up the 9 pixels of the other bar's thickness.
    EXPECT_EQ(g.HorzTrack, 391);
    EXPECT_EQ(g.VertTrack, 291);
    EXPECT_EQ(g.HorzThumb, (TRect{0, 291, 153, 300}));  // 391^2 / 1000 = 152.9
    EXPECT_EQ(g.VertThumb, (TRect{391, 0, 400, 85}));   // 291^2 / 1000 = 84.7
    // Halfway down: (291 - 85) * 350 / 700 = 103.
    g = ComputeScrollbars({0, -350, 1000, 650}, 400, 300);
    // The 700 is the image height minus the full view height of 300, not minus the shortened
    // track.
    EXPECT_EQ(g.VertThumb, (TRect{391, 103, 400, 188}));

    g = ComputeScrollbars({0, 0, 400, 300}, 400, 300);
    EXPECT_FALSE(g.NeedH || g.NeedV);
}

TEST(Scrollbars, ThumbPositionMapsBackToTheScrollRangeAndSurvivesATinyTrack)
{
    // Position times scroll range over the thumb's free way: 373 * (10000 - 400) / (400 - 27) =
    // 9600.
    EXPECT_EQ(ThumbToScroll(0, 400, 27, 10000, 400), 0);
    EXPECT_EQ(ThumbToScroll(373, 400, 27, 10000, 400), 9600);
    EXPECT_EQ(ThumbToScroll(10, 27, 27, 10000, 20), 0);  // no room to move: no division by zero
}

TEST(Checkerboard, OriginMovesWithTheImageModuloTwoSquares)
{
    // The pattern repeats after 16 pixels and the result keeps the sign of V, as the C++ remainder
    // does: -40 = -2 * 16 - 8.
    const struct {
        int V, Expected;
    } cases[] = {{5, 5}, {0, 0}, {-1, -1}, {-15, -15}, {-16, 0}, {-17, -1}, {-40, -8}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckerOrigin(c.V), c.Expected) << c.V;
}
