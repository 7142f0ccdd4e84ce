#include "imaging/draw.h"
#include "marks/mark_render.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace huebench {
namespace {

constexpr TColor32 kPaper = 0xFFFFFFFF;
constexpr TColor32 kRed = 0xFFFF0000;

// How much of the mark's color a pixel took over white paper (0..1), from its green channel.
double Ink(const TBitmap32& b, int x, int y)
{
    return (255 - GreenComponent(b.Pixel(x, y))) / 255.0;
}

double TotalInk(const TBitmap32& b)
{
    double sum = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            sum += Ink(b, x, y);
    return sum;
}

TMark Make(TMarkKind kind, double width = 3)
{
    TMark m;
    m.Kind = kind;
    m.Color = kRed;
    m.Width = width;
    return m;
}

TEST(MarkRender, AnOutlineOfWidthNLiesInsideItsRectangle)
{
    for (int width : {1, 3, 5}) {
        TBitmap32 b(30, 24, kPaper);
        TMark m = Make(TMarkKind::Rectangle, width);
        m.Rect = {4, 3, 24, 19};  // X,Y,W,H = 4,3,20,16
        RenderMark(b, m, nullptr);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool inRect = x >= 4 && x < 24 && y >= 3 && y < 19;
                const bool inInner = x >= 4 + width && x < 24 - width && y >= 3 + width && y < 19 - width;
                ASSERT_EQ(b.Pixel(x, y), inRect && !inInner ? kRed : kPaper)
                    << "width " << width << " at " << x << "," << y;
            }
    }
    // Wider than half the rectangle: it is filled; --fill-rect the same.
    for (bool filled : {false, true}) {
        TBitmap32 b(10, 10, kPaper);
        TMark m = Make(TMarkKind::Rectangle, filled ? 1 : 4);
        m.Filled = filled;
        m.Rect = {2, 2, 8, 8};
        RenderMark(b, m, nullptr);
        EXPECT_DOUBLE_EQ(TotalInk(b), 36) << filled;
        EXPECT_EQ(b.Pixel(5, 5), kRed);
    }
}

TEST(MarkRender, EllipsesStayInsideTheirRectangle)
{
    for (bool filled : {false, true}) {
        TBitmap32 b(40, 30, kPaper);
        TMark m = Make(TMarkKind::Ellipse, 2);
        m.Filled = filled;
        m.Rect = {5, 5, 35, 25};
        RenderMark(b, m, nullptr);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < 5 || x >= 35 || y < 5 || y >= 25) {
                    ASSERT_EQ(b.Pixel(x, y), kPaper) << x << "," << y;
                }
        EXPECT_EQ(b.Pixel(20, 15), filled ? kRed : kPaper);
        EXPECT_EQ(b.Pixel(20, 6), kRed);  // near the top of the ellipse, inside the outline
        const double pi = 3.14159265358979;
        const double area = filled ? pi * 15 * 10 : pi * 15 * 10 - pi * 13 * 8;
        EXPECT_NEAR(TotalInk(b), area, area * 0.02);
        // Left and right halves mirror each other.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_NEAR(Ink(b, x, y), Ink(b, 39 - x, y), 2.0 / 255) << x << "," << y;
    }
}

TEST(MarkRender, ALineThroughPixelCentresIsCrisp)
{
    TBitmap32 b(20, 9, kPaper);
    TMark m = Make(TMarkKind::Line, 1);
    m.Points = {{3.5, 4.5}, {15.5, 4.5}};
    RenderMark(b, m, nullptr);
    for (int x = 4; x <= 14; ++x)
        EXPECT_EQ(b.Pixel(x, 4), kRed) << x;
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(b.Pixel(x, 3), kPaper);
        EXPECT_EQ(b.Pixel(x, 5), kPaper);
    }
    EXPECT_NEAR(TotalInk(b), 12 + 3.14159 / 4, 0.05);  // round ends
}

TEST(MarkRender, TheArrowHeadEndsAtTheTipAndIsSymmetric)
{
    TBitmap32 b(60, 40, kPaper);
    TMark m = Make(TMarkKind::Arrow, 2);
    m.Points = {{5.5, 20.5}, {50.5, 20.5}};
    RenderMark(b, m, nullptr);
    // Head 4 x 2 + 6 = 14 long and 14 wide, tip on the end point; shaft 2 wide with a round tail.
    const double head = 14 * 14 / 2.0, shaft = (50.5 - 14 - 5.5) * 2 + 3.14159 * 1 / 2;
    EXPECT_NEAR(TotalInk(b), head + shaft, 0.5);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(b.Pixel(51, y), kPaper) << y;  // nothing beyond the tip
    EXPECT_EQ(b.Pixel(40, 20), kRed);            // the head's inside
    EXPECT_EQ(b.Pixel(37, 15), kRed);            // near its base, 5 off the axis
    EXPECT_EQ(b.Pixel(37, 25), kRed);
    EXPECT_EQ(b.Pixel(35, 13), kPaper);  // beside the base corner
    for (int x = 0; x < 60; ++x)
        for (int d = 0; d < 20; ++d)
            ASSERT_NEAR(Ink(b, x, 20 - d), Ink(b, x, 20 + d), 2.0 / 255) << x << "," << d;
}

TEST(MarkRender, AHighlightKeepsDarkLettersAndColorsThePaper)
{
    TBitmap32 b(10, 4, kPaper);
    b.SetPixel(3, 1, 0xFF000000);
    b.SetPixel(4, 1, 0xFF808080);
    TMark m = Make(TMarkKind::Highlight);
    m.Color = 0xFFFFFF00;
    m.Rect = {2, 0, 8, 3};
    RenderMark(b, m, nullptr);
    EXPECT_EQ(b.Pixel(2, 0), 0xFFFFFF00u);
    EXPECT_EQ(b.Pixel(3, 1), 0xFF000000u);
    EXPECT_EQ(b.Pixel(4, 1), 0xFF808000u);
    EXPECT_EQ(b.Pixel(8, 0), kPaper);
    EXPECT_EQ(b.Pixel(2, 3), kPaper);
}

TEST(MarkRender, ATranslucentPenCrossingItselfStaysEven)
{
    TBitmap32 b(30, 30, kPaper);
    TMark m = Make(TMarkKind::Pen, 4);
    m.Color = 0x80FF0000;
    m.Points = {{5, 5}, {25, 25}, {25, 5}, {5, 25}};  // crosses at (15, 15)
    RenderMark(b, m, nullptr);
    EXPECT_EQ(b.Pixel(15, 15), b.Pixel(10, 10));
    EXPECT_EQ(b.Pixel(25, 15), b.Pixel(10, 10));
}

// Letters as a solid block of the measured size, so placement can be checked to the pixel.
struct TBlockLetters : TTextRasterizer {
    TFloatPoint MeasureText(const std::string& s, double size) const override
    {
        return {s.size() * size / 2, size};
    }
    TTextImage RasterizeText(const std::string& s, double size, bool, TFloatPoint) const override
    {
        TTextImage t;
        t.Width = int(s.size() * size / 2);
        t.Height = int(size);
        t.Coverage.assign(std::size_t(t.Width * t.Height), 255);
        return t;
    }
};

TEST(MarkRender, TextSitsInsideItsPaddingAndStepNumbersAreCentred)
{
    const TBlockLetters letters;
    TBitmap32 b(60, 40, kPaper);
    TMark text = Make(TMarkKind::Text);
    text.Text = "abcd";
    text.FontSize = 8;
    text.Points = {{10, 5}};  // letters 16 x 8 at (12, 7)
    RenderMark(b, text, &letters);
    EXPECT_DOUBLE_EQ(TotalInk(b), 16 * 8);
    EXPECT_EQ(b.Pixel(12, 7), kRed);
    EXPECT_EQ(b.Pixel(27, 14), kRed);
    EXPECT_EQ(b.Pixel(28, 14), kPaper);

    // On a box of the pen color the letters take a contrasting one.
    TBitmap32 boxed(60, 40, kPaper);
    text.TextBox = true;
    RenderMark(boxed, text, &letters);
    EXPECT_EQ(boxed.Pixel(10, 5), kRed);
    EXPECT_EQ(boxed.Pixel(13, 8), 0xFFFFFFFFu);
    EXPECT_EQ(boxed.Pixel(29, 16), kRed);  // the box: letters + 2 x padding = 20 x 12
    EXPECT_EQ(boxed.Pixel(30, 17), kPaper);

    TBitmap32 s(40, 40, kPaper);
    TMark step = Make(TMarkKind::Step);
    step.Color = 0xFF0000FF;
    step.FontSize = 20;  // radius 15
    step.Number = 7;
    step.Points = {{20, 20}};
    RenderMark(s, step, &letters);
    EXPECT_EQ(s.Pixel(20, 20), 0xFFFFFFFFu);  // the number, in white on blue
    EXPECT_EQ(s.Pixel(20, 7), 0xFF0000FFu);   // the circle above it
    EXPECT_EQ(s.Pixel(20, 3), kPaper);
    // The number's block is centred: as much white left of the centre as right of it.
    int left = 0, right = 0;
    for (int x = 6; x < 20; ++x)
        left += s.Pixel(x, 20) == 0xFFFFFFFFu;
    for (int x = 20; x < 34; ++x)
        right += s.Pixel(x, 20) == 0xFFFFFFFFu;
    EXPECT_EQ(left, right);
}

TEST(MarkRender, MarksOutsideThePictureAreCut)
{
    TBitmap32 b(10, 10, kPaper);
    TMark r = Make(TMarkKind::Rectangle, 2);
    r.Rect = {-20, -20, 5, 5};
    RenderMark(b, r, nullptr);
    EXPECT_EQ(b.Pixel(3, 0), kRed);
    EXPECT_EQ(b.Pixel(2, 2), kPaper);
    TMark far = Make(TMarkKind::Pixelate);
    far.Rect = {100, 100, 200, 200};
    TMark huge = Make(TMarkKind::Line, 1e9);
    huge.Points = {{-1e12, 5}, {1e12, 5}};
    RenderMarks(b, {far, huge}, nullptr);
    EXPECT_EQ(b.Pixel(9, 9), kRed);
}

}  // namespace
}  // namespace huebench
