/*
 * Checks the geometry of marks without drawing them: which handle a point hits, what dragging that
 * handle does, how far the bounds reach and how a mark scales. RectMark and LineMark build marks
 * of width 4, and the expected hits, bounds and arrow heads are worked out from that number. The
 * tests share nothing but these two helpers, so they can run in any order.
 */
#include "marks/marks.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

TMark RectMark(TMarkKind kind, TFloatRect r, bool filled = false)
{
    TMark m;
    m.Kind = kind;
    m.Rect = r;
    m.Filled = filled;
    m.Width = 4;
    return m;
}

TMark LineMark(TMarkKind kind, std::vector<TFloatPoint> pts)
{
    TMark m;
    m.Kind = kind;
    m.Points = std::move(pts);
    m.Width = 4;
    return m;
}

TEST(Marks, HitTestingFindsHandlesOutlinesAndInsides)
{
    const TMark outline = RectMark(TMarkKind::Rectangle, {10, 10, 50, 40});
    const TMark filled = RectMark(TMarkKind::Ellipse, {10, 10, 50, 40}, true);
    // The centre is (30, 25) with radii 20 and 15. (30, 12) lies 13 above the centre, between the
    // inner radius 11 and the outer 15, so it hits. (13, 13) gives 0.72 + 0.64 = 1.36, more than
    // 1, so it is outside the curve.
    const TMark ellipse = RectMark(TMarkKind::Ellipse, {10, 10, 50, 40});
    // The stroke reaches 2 to each side, yet (30, 12.5) must still hit while (30, 16) must not: a
    // hit reaches slightly past the drawn line.
    const TMark line = LineMark(TMarkKind::Line, {{10, 10}, {50, 10}});
    const TMark pen = LineMark(TMarkKind::Pen, {{10, 10}, {30, 30}, {50, 10}});
    TMark step;
    step.Kind = TMarkKind::Step;
    step.Points = {{20, 20}};
    struct Case {
        const TMark* mark;
        TFloatPoint p;
        TMarkHandle want;
    };
    const Case cases[] = {
        {&outline, {10.5, 10.5}, TMarkHandle::TopLeft},
        {&outline, {30, 40.5}, TMarkHandle::Bottom},
        {&outline, {50, 25}, TMarkHandle::Right},
        {&outline, {12, 20}, TMarkHandle::Body},  // on the outline
        {&outline, {30, 25}, TMarkHandle::None},  // inside an outline is free
        {&outline, {60, 25}, TMarkHandle::None},
        {&filled, {30, 25}, TMarkHandle::Body},
        {&filled, {10.5, 11}, TMarkHandle::TopLeft},  // handles of the box, even off the ellipse
        {&ellipse, {30, 25}, TMarkHandle::None},
        {&ellipse, {30, 12}, TMarkHandle::Body},
        {&ellipse, {13, 13}, TMarkHandle::None},  // inside the box, outside the ellipse
        {&line, {10, 10}, TMarkHandle::Start},
        {&line, {50, 11}, TMarkHandle::End},
        {&line, {30, 12.5}, TMarkHandle::Body},
        {&line, {30, 16}, TMarkHandle::None},
        {&pen, {30, 29}, TMarkHandle::Body},
        {&pen, {30, 15}, TMarkHandle::None},
        {&step, {26, 26}, TMarkHandle::Body},
        {&step, {40, 40}, TMarkHandle::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitMark(*c.mark, c.p, 1.0), c.want)
            << c.p.X << "," << c.p.Y << " kind " << int(c.mark->Kind);

    // The last mark drawn is on top.
    const std::vector<TMark> marks{filled, RectMark(TMarkKind::Highlight, {25, 20, 35, 30})};
    // Both marks cover (30, 25) and the later index wins. The highlight is not Filled and the
    // point is 5 from its edges, so a highlight's inside counts as a hit regardless.
    EXPECT_EQ(FindMarkAt(marks, {30, 25}, 1), 1);
    EXPECT_EQ(FindMarkAt(marks, {15, 25}, 1), 0);
    EXPECT_EQ(FindMarkAt(marks, {70, 25}, 1), -1);
}

TEST(Marks, DraggingHandlesMovesAndResizes)
{
    // DragMark returns a changed mark and r stays as it is, so each expectation starts from the
    // same rectangle. An edge handle uses only the movement across its edge: Top takes the 4 and
    // drops the 7.
    const TMark r = RectMark(TMarkKind::Rectangle, {10, 10, 50, 40});
    EXPECT_EQ(DragMark(r, TMarkHandle::Body, {5, -3}).Rect, (TFloatRect{15, 7, 55, 37}));
    EXPECT_EQ(DragMark(r, TMarkHandle::BottomRight, {5, 6}).Rect, (TFloatRect{10, 10, 55, 46}));
    EXPECT_EQ(DragMark(r, TMarkHandle::Top, {7, 4}).Rect, (TFloatRect{10, 14, 50, 40}));
    // Past the opposite side the rectangle turns over and stays proper.
    EXPECT_EQ(DragMark(r, TMarkHandle::Left, {50, 0}).Rect, (TFloatRect{50, 10, 60, 40}));

    const TMark a = LineMark(TMarkKind::Arrow, {{0, 0}, {10, 10}});
    EXPECT_EQ(DragMark(a, TMarkHandle::End, {2, 3}).Points, (std::vector<TFloatPoint>{{0, 0}, {12, 13}}));
    EXPECT_EQ(DragMark(a, TMarkHandle::Body, {1, 1}).Points, (std::vector<TFloatPoint>{{1, 1}, {11, 11}}));
}

TEST(Marks, BoundsHoldTheStrokesTheHeadAndTheText)
{
    const TMark line = LineMark(TMarkKind::Line, {{10, 10}, {50, 10}});
    EXPECT_EQ(MarkBounds(line), (TFloatRect{8, 8, 52, 12}));
    // A horizontal arrow's head (4 x 4 + 6 = 22 long, as wide) sticks out above and below.
    const TMark arrow = LineMark(TMarkKind::Arrow, {{0, 50}, {100, 50}});
    // The head spans 11 to each side of y = 50. The tail gains half the width, hence -2, but the
    // tip adds nothing beyond 100.
    EXPECT_EQ(MarkBounds(arrow), (TFloatRect{-2, 39, 100, 61}));
    // A short arrow gets a head as long as itself.
    const TArrowShape s = ArrowShape(LineMark(TMarkKind::Arrow, {{0, 0}, {10, 0}}));
    // The head would be 22 long but the arrow has only 10, so the base falls on the start point,
    // no shaft is left and the half-width shrinks to 5.
    EXPECT_EQ(s.ShaftEnd, (TFloatPoint{0, 0}));
    EXPECT_EQ(s.BaseLeft.Y, -5);

    struct Fixed : TTextMeasure {
        TFloatPoint MeasureText(const std::string&, double) const override { return {30, 12}; }
    } measure;
    TMark text;
    text.Kind = TMarkKind::Text;
    text.Points = {{5, 6}};
    text.FontSize = 8;  // padding 2 around the letters
    // 5 + 30 + 2 x 2 = 39 and 6 + 12 + 2 x 2 = 22: the point is the corner of the padding, not of
    // the letters.
    EXPECT_EQ(MarkBounds(text, &measure), (TFloatRect{5, 6, 39, 22}));
}

TEST(Marks, TransformScalesCoordinatesAndSizes)
{
    TMark m = LineMark(TMarkKind::Arrow, {{1, 2}, {3, 4}});
    m.FontSize = 10;
    const TMark t = TransformMark(m, 2, {10, 20});
    // Scaling comes before the offset: (1, 2) becomes (2, 4), then (12, 24). The width and font
    // size are scaled only.
    EXPECT_EQ(t.Points, (std::vector<TFloatPoint>{{12, 24}, {16, 28}}));
    EXPECT_EQ(t.Width, 8);
    EXPECT_EQ(t.FontSize, 20);
}

}  // namespace
}  // namespace huebench
