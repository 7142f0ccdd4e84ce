/*
 * Lays the marks into a copy of the pixels and swaps it in, keeping the unmarked pixels and the
 * marks for undo.
 */
#include "editor/mark_steps.h"

namespace huebench {

void TApplyMarksStep::Do(TImageDocument& document)
{
    TBitmap32 marked = document.Bitmap();
    marks_ = document.Marks();
    RenderMarks(marked, marks_, letters_);
    document.SwapBitmap(marked);
    pixels_ = std::move(marked);
    document.SetMarks({});
}

void TApplyMarksStep::Undo(TImageDocument& document)
{
    document.SwapBitmap(pixels_);
    // Redo renders the marks afresh, so no pixels are kept meanwhile.
    pixels_ = TBitmap32();
    document.SetMarks(marks_);
}

std::size_t TApplyMarksStep::Bytes() const
{
    return std::size_t(pixels_.Width()) * std::size_t(pixels_.Height()) * sizeof(TColor32);
}

}  // namespace huebench
