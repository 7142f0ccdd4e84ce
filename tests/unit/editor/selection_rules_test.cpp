// Drawing a selection: whole pixels, re-anchoring, the readout and the automatic scroll speed.
#include "editor/selection_rules.h"

#include <gtest/gtest.h>

using namespace huebench;

TEST(RubberBand, CoversWholePixelsFromAnchorToPointerClippedToTheImage)
{
    const struct {
        TFloatPoint Anchor, P;
        TFloatRect Expected;
    } cases[] = {
        {{2.5, 3.5}, {5.2, 7.9}, {2, 3, 6, 8}},   // down-right
        {{2.5, 3.5}, {0.5, 1.2}, {0, 1, 3, 4}},   // up-left: both end pixels included
        {{3.1, 3.1}, {3.9, 3.95}, {3, 3, 4, 4}},  // within one pixel: that pixel
        {{5, 5}, {20, -3}, {5, 0, 10, 5}},        // past two edges: stops there
        {{-5, -5}, {-2, -1}, {0, 0, 0, 0}},       // wholly outside
        {{6, 6}, {4.5, 7.5}, {4, 6, 6, 8}},       // anchor on a pixel edge keeps that edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(RubberBandRect(c.Anchor, c.P, 10, 10), c.Expected) << c.P.X << "," << c.P.Y;
}

TEST(RubberBand, PressOnASelectionAnchorsTheOppositeCorner)
{
    const TFloatRect sel{2, 2, 6, 10};  // centre (4, 6)
    const struct {
        TFloatPoint P, Anchor;
    } cases[] = {{{3, 3}, {6, 10}}, {{3, 7}, {6, 2}}, {{5, 3}, {2, 10}}, {{5, 7}, {2, 2}}, {{4, 6}, {2, 2}}};
    for (const auto& c : cases)
        EXPECT_EQ(ReanchorCorner(sel, c.P), c.Anchor) << c.P.X << "," << c.P.Y;
    // Dragging from the anchored corner resizes the selection from the pressed side only.
    const TFloatPoint anchor = ReanchorCorner(sel, {5.5, 9.5});
    EXPECT_EQ(RubberBandRect(anchor, {7.2, 11.4}, 20, 20), (TFloatRect{2, 2, 8, 12}));
}

TEST(RubberBand, ReadoutGivesTheSizeInImagePixels)
{
    EXPECT_EQ(SelectionSizeText({2, 3, 6, 8}), "4 x 5 px");
    EXPECT_EQ(SelectionSizeText({3, 3, 4, 4}), "1 x 1 px");
}

TEST(AutoScroll, FasterTheFurtherOutside)
{
    const struct {
        int D, Step;
    } steps[] = {{0, 0}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {10, 7}, {-1, -3}, {-5, -5}};
    for (const auto& s : steps)
        EXPECT_EQ(AutoScrollStep(s.D), s.Step) << s.D;

    // A 100 x 80 view: the outermost pixel row and column count as outside.
    const struct {
        int X, Y;
        TScrollDelta Delta;
        bool Runs;
    } cases[] = {
        {50, 40, {0, 0}, false},    {1, 1, {0, 0}, false},   {98, 78, {0, 0}, false},
        {0, 40, {-3, 0}, true},     {99, 40, {3, 0}, true},  {-10, 40, {-8, 0}, true},
        {150, 120, {28, 23}, true}, {50, -1, {0, -3}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutoScrollDelta(c.X, c.Y, 100, 80), c.Delta) << c.X << "," << c.Y;
        EXPECT_EQ(NeedsAutoScroll(c.X, c.Y, 100, 80), c.Runs) << c.X << "," << c.Y;
    }
}
