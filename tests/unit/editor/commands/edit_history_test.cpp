/*
 * Runs edit steps on small documents and compares whole bitmaps, selections, held bytes and state
 * values around undo and redo. Apply performs a pixel operation and records it, Push does the same
 * for a custom TUndoStep, and both feed one history that a byte budget trims from its oldest end.
 * The caller passes the document in, so Undo and Redo must get the one the steps were made on.
 */
#include "editor/edit_history.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

// Puts the row from bit 12 up and the column below it, so no two pixels match while both sides
// stay within 4096: (3, 2) becomes 0xFF002003. A misplaced row or column then shows up in a bitmap
// comparison.
TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, TColor32(0xFF000000u | (y << 12) | x));
    return b;
}

TImageDocument DocumentWith(TBitmap32 b, bool hasAlpha = false)
{
    TImageDocument doc;
    doc.SetImageHasAlpha(hasAlpha);
    doc.SetBitmap(std::move(b));
    return doc;
}

TEST(EditHistory, EveryCommandUndoesAndRedoesToTheExactPixels)
{
    // The two pixels span columns 2 to 3 and rows 1 to 3, which leaves a clear border on all four
    // sides to trim. They are also placed so that a flip changes the picture: mirrored across a
    // width of 6, (2, 1) moves to (3, 1).
    TBitmap32 framed(6, 5, 0);
    framed.SetPixel(2, 1, 0xFF00FF00u);
    framed.SetPixel(3, 3, 0x80FF0000u);
    const TEditOperation ops[] = {
        TEditOperation::Crop({1, 1, 4, 4}),
        TEditOperation::TrimBy(TTrimMode::Transparent),
        TEditOperation::Resize(9, 2, FindKernel("Lanczos")),
        TEditOperation::Simple(TEditKind::Rotate),
        TEditOperation::Simple(TEditKind::FlipHorz),
        TEditOperation::Simple(TEditKind::FlipVert),
    };
    for (const TEditOperation& op : ops) {
        TImageDocument doc = DocumentWith(framed, true);
        TEditHistory history;
        ASSERT_TRUE(history.Apply(doc, op)) << int(op.Kind);
        // A copy, because a reference would follow the document's bitmap through Undo.
        const TBitmap32 after = doc.Bitmap();
        // Without a real change here, the comparison after Undo would pass even if Undo did
        // nothing.
        ASSERT_FALSE(after == framed) << int(op.Kind);

        ASSERT_TRUE(history.Undo(doc));
        EXPECT_EQ(doc.Bitmap(), framed) << int(op.Kind);
        EXPECT_TRUE(doc.ImageHasAlpha());
        EXPECT_FALSE(history.CanUndo());
        ASSERT_TRUE(history.Redo(doc));
        EXPECT_EQ(doc.Bitmap(), after) << int(op.Kind);
        EXPECT_FALSE(history.CanRedo());
        // Rotations and flips hold no pixels.
        EXPECT_EQ(history.BytesHeld() == 0, IsReversibleEdit(op.Kind)) << int(op.Kind);
    }
}

TEST(EditHistory, SelectionComesBackAndAStepThatChangesNothingIsNotKept)
{
    TImageDocument doc = DocumentWith(Numbered(8, 8));
    doc.SetSelection({1, 1, 4, 3});
    doc.SetSelectionVisible(true);
    TEditHistory history;

    TBitmap32 plain(4, 4, 0xFF123456u);
    TImageDocument flat = DocumentWith(plain);
    EXPECT_FALSE(history.Apply(flat, TEditOperation::TrimBy(TTrimMode::TopLeft)));
    EXPECT_FALSE(history.Apply(doc, TEditOperation::Resize(8, 8)));
    EXPECT_FALSE(history.CanUndo());

    ASSERT_TRUE(history.Apply(doc, TEditOperation::Crop(doc.SelectionPixels())));
    // The flag changes after Apply has returned, so Undo must bring back the value from before the
    // step, and Redo must still end with the selection hidden.
    doc.SetSelectionVisible(false);  // as the crop command does
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_TRUE(doc.SelectionVisible());
    EXPECT_EQ(doc.Selection(), (TFloatRect{1, 1, 4, 3}));
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_FALSE(doc.SelectionVisible());
}

TEST(EditHistory, NewStepDropsRedoAndTheBudgetDropsOldestFirst)
{
    // Each crop of a 16 x 16 image keeps 1 KiB; the budget holds two.
    TImageDocument doc = DocumentWith(Numbered(16, 16));
    TEditHistory history(2048 + 100);
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Simple(TEditKind::Rotate)));
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Crop({0, 0, 16, 15})));
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Crop({0, 0, 16, 14})));
    EXPECT_EQ(history.StepCount(), 3u);
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Crop({0, 0, 16, 13})));
    EXPECT_LE(history.BytesHeld(), history.Budget());
    // At four bytes a pixel the crops hold 1024, 960 and 896 bytes, 2880 against a budget of 2148.
    // Dropping the rotation frees nothing, so the first crop goes too and 1856 remain.
    EXPECT_EQ(history.StepCount(), 2u);  // the rotation and the first crop are gone
    const TBitmap32 twoBack = [&] {
        TBitmap32 b = Numbered(16, 16);
        Rotate90(b);
        return CropBitmap(b, {0, 0, 16, 15});
    }();
    ASSERT_TRUE(history.Undo(doc));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.Bitmap(), twoBack);
    EXPECT_FALSE(history.Undo(doc));

    // A new step after an undo: the undone one can no longer be redone.
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Simple(TEditKind::FlipVert)));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 1u);

    // A step larger than the whole budget is not kept, nor anything before it.
    TImageDocument big = DocumentWith(Numbered(64, 64));
    // Apply still returns true because the image was cropped; only the way back is lost, as 64 x
    // 64 pixels take 16384 bytes.
    ASSERT_TRUE(history.Apply(big, TEditOperation::Crop({0, 0, 63, 63})));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.BytesHeld(), 0u);
}

// A step that is no pixel operation, as a mark is: here it moves the selection.
class TMoveSelection : public TUndoStep {
public:
    explicit TMoveSelection(double dx) : dx_(dx) {}
    // Push calls this itself, so a step must be handed over before its change has been made.
    void Do(TImageDocument& d) override { Shift(d, dx_); }
    void Undo(TImageDocument& d) override { Shift(d, -dx_); }
    std::size_t Bytes() const override { return 1000; }

private:
    static void Shift(TImageDocument& d, double dx)
    {
        TFloatRect r = d.Selection();
        r.Left += dx;
        r.Right += dx;
        d.SetSelection(r);
    }
    double dx_;
};

TEST(EditHistory, OtherStepsAndStatesThatComeBackWithUndo)
{
    TImageDocument doc = DocumentWith(Numbered(16, 16));
    doc.SetSelection({0, 0, 2, 2});
    TEditHistory history(2500);
    const auto start = history.State();
    ASSERT_TRUE(history.Apply(doc, TEditOperation::Simple(TEditKind::FlipHorz)));
    const auto flipped = history.State();
    EXPECT_NE(flipped, start);
    history.Push(doc, std::make_unique<TMoveSelection>(3));
    EXPECT_EQ(doc.Selection(), (TFloatRect{3, 0, 5, 2}));
    EXPECT_EQ(history.BytesHeld(), 1000u);
    const auto moved = history.State();
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.Selection(), (TFloatRect{0, 0, 2, 2}));
    // Undo returns to the earlier state value itself, not to a new one, so equal values mean the
    // same point in the history.
    EXPECT_EQ(history.State(), flipped);
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(history.State(), start);
    EXPECT_EQ(doc.Bitmap(), Numbered(16, 16));
    ASSERT_TRUE(history.Redo(doc));
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(history.State(), moved);
    EXPECT_EQ(doc.Selection(), (TFloatRect{3, 0, 5, 2}));

    // Custom steps count against the budget like pixels: the third one pushes the first out.
    history.Push(doc, std::make_unique<TMoveSelection>(1));
    history.Push(doc, std::make_unique<TMoveSelection>(1));
    EXPECT_LE(history.BytesHeld(), history.Budget());
    EXPECT_EQ(history.StepCount(), 2u);

    // A state left by a new step, or by Clear, is never named again.
    ASSERT_TRUE(history.Undo(doc));
    const auto afterUndo = history.State();
    history.Push(doc, std::make_unique<TMoveSelection>(5));
    EXPECT_NE(history.State(), moved);
    EXPECT_NE(history.State(), afterUndo);
    // Clear takes a fresh state too, although the history is as empty as it was at the start.
    history.Clear();
    EXPECT_NE(history.State(), start);
    EXPECT_NE(history.State(), afterUndo);
}

}  // namespace
}  // namespace huebench
