/*
 * Checks that an edit either takes place completely or leaves the bitmap as it was. The tests copy
 * a bitmap, apply an operation and compare with the copy: false means there was nothing to do, an
 * exception means the size was refused, and in both cases the pixels must equal the copy. The size
 * helpers are tested on their own first, since a resize has to respect the same limits. The last
 * test covers undo of turns and flips, which works without stored pixels.
 */
#include "imaging/edit_operations.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace huebench {
namespace {

TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    // The row sits above bit 12 and the column below it, so pixels stay distinct up to 4096 x
    // 4096; (2, 1) becomes 0xFF001002.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, TColor32(0xFF000000u | (y << 12) | x));
    return b;
}

TEST(PercentOfSide, NearestWithHalvesToEven)
{
    struct Case {
        int Side;
        double Percent;
        long long Want;
    };
    // The last case asks for about 1.07e16 pixels, which a long long could still hold, so the
    // expected 1e12 is a real cap and not a wrapped value.
    const Case cases[] = {
        {640, 33.3, 213},
        {480, 33.3, 160},  // 213.12, 159.84
        {5, 50, 2},
        {7, 50, 4},  // 2.5 and 3.5: to the even neighbour
        {640, 100, 640},
        {3, 0.1, 0},                      // below one pixel stays visible to the guard
        {1 << 30, 1e9, 1000000000000LL},  // capped, never overflows
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentOfSide(c.Side, c.Percent), c.Want) << c.Side << " at " << c.Percent << "%";
}

TEST(CheckNewSize, GuardsBelowOnePixelAndTheBudget)
{
    EXPECT_EQ(CheckNewSize(1, 1), TSizeCheck::Ok);
    EXPECT_EQ(CheckNewSize(16384, 16384), TSizeCheck::Ok);
    EXPECT_EQ(CheckNewSize(0, 10), TSizeCheck::BelowOnePixel);
    EXPECT_EQ(CheckNewSize(10, -1), TSizeCheck::BelowOnePixel);
    EXPECT_EQ(CheckNewSize(16385, 16385), TSizeCheck::TooLarge);
    // 2^31 does not fit a 32-bit int: narrowed before the check, it would turn negative and be
    // reported as BelowOnePixel.
    EXPECT_EQ(CheckNewSize(1LL << 31, 1), TSizeCheck::TooLarge);
}

TEST(ApplyEdit, CropClipsToTheImageAndAnEmptyRectangleChangesNothing)
{
    TBitmap32 b = Numbered(4, 3);
    b.DrawMode = TDrawMode::dmBlend;
    const TBitmap32 before = b;

    EXPECT_FALSE(ApplyEdit(b, TEditOperation::Crop({5, 0, 8, 2})));  // wholly outside
    EXPECT_FALSE(ApplyEdit(b, TEditOperation::Crop({1, 1, 1, 3})));  // empty
    EXPECT_EQ(b, before);

    // Clipped to the 4 x 3 image this is {2, 0, 4, 2}, hence 2 x 2 pixels with (0, 0) taken from
    // (2, 0).
    ASSERT_TRUE(ApplyEdit(b, TEditOperation::Crop({2, -4, 9, 2})));
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(0, 0), before.Pixel(2, 0));
    EXPECT_EQ(b.Pixel(1, 1), before.Pixel(3, 1));
    EXPECT_EQ(b.DrawMode, TDrawMode::dmBlend);
}

TEST(ApplyEdit, TrimOfBackgroundOnlyAndResizeToTheSameSizeStop)
{
    TBitmap32 plain(3, 3, 0xFF102030);
    const TBitmap32 before = plain;
    for (TTrimMode mode : {TTrimMode::TopLeft, TTrimMode::BottomRight})
        EXPECT_FALSE(ApplyEdit(plain, TEditOperation::TrimBy(mode)));
    EXPECT_FALSE(ApplyEdit(plain, TEditOperation::Resize(3, 3)));
    EXPECT_EQ(plain, before);

    plain.SetPixel(1, 1, 0xFFFFFFFF);
    EXPECT_TRUE(ApplyEdit(plain, TEditOperation::TrimBy(TTrimMode::TopLeft)));
    EXPECT_EQ(plain.Width(), 1);
    EXPECT_EQ(plain.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(ApplyEdit, ResizeRefusesWhatTheGuardRefusesAndKeepsTheImage)
{
    TBitmap32 b = Numbered(8, 6);
    b.DrawMode = TDrawMode::dmBlend;
    const TBitmap32 before = b;
    EXPECT_THROW(ApplyEdit(b, TEditOperation::Resize(0, 3)), TEditError);
    EXPECT_THROW(ApplyEdit(b, TEditOperation::Resize(1 << 20, 1 << 20)), TEditError);
    EXPECT_EQ(b, before);

    ASSERT_TRUE(ApplyEdit(b, TEditOperation::Resize(4, 3, FindKernel("Box"))));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.DrawMode, TDrawMode::dmBlend);
}

TEST(RevertEdit, UndoesRotationsAndFlipsWithoutOldPixels)
{
    for (auto [w, h] : {std::pair{5, 3}, std::pair{4, 4}, std::pair{1, 7}}) {
        for (TEditKind kind : {TEditKind::Rotate, TEditKind::FlipHorz, TEditKind::FlipVert}) {
            TBitmap32 b = Numbered(w, h);
            const TBitmap32 before = b;
            // True is expected even where nothing moves: a horizontal flip of the 1 x 7 image
            // leaves equal pixels.
            ASSERT_TRUE(ApplyEdit(b, TEditOperation::Simple(kind)));
            RevertEdit(b, TEditOperation::Simple(kind));
            EXPECT_EQ(b, before) << w << "x" << h << " kind " << int(kind);
        }
    }
    // The counter-clockwise turn: the top-right pixel comes to the top left.
    TBitmap32 b = Numbered(3, 2);
    // With a width of 3, source (x, y) lands at (y, 2 - x), so (0, 1) goes to (1, 2).
    Rotate90CounterClockwise(b);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixel(0, 0), Numbered(3, 2).Pixel(2, 0));
    EXPECT_EQ(b.Pixel(1, 2), Numbered(3, 2).Pixel(0, 1));

    // A crop has dropped pixels, so the operation alone cannot bring them back.
    EXPECT_THROW(RevertEdit(b, TEditOperation::Crop({0, 0, 1, 1})), std::logic_error);
    EXPECT_FALSE(IsReversibleEdit(TEditKind::Resize));
}

}  // namespace
}  // namespace huebench
