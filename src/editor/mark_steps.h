#pragma once
// The marks' steps of the history: a change of the marks (one drawn, moved, resized or deleted)
// and the marks laid into the pixels (before a save, a copy or a pixel operation).
#include "editor/edit_history.h"
#include "marks/mark_render.h"

#include <vector>

namespace huebench {

class TMarksStep : public TUndoStep {
public:
    TMarksStep(std::vector<TMark> before, std::vector<TMark> after)
        : before_(std::move(before)), after_(std::move(after))
    {
    }
    void Do(TImageDocument& document) override { document.SetMarks(after_); }
    void Undo(TImageDocument& document) override { document.SetMarks(before_); }

private:
    std::vector<TMark> before_, after_;
};

// Draws the document's marks into its pixels and forgets them; undo brings the pixels and the
// marks back. letters must outlive the step.
class TApplyMarksStep : public TUndoStep {
public:
    explicit TApplyMarksStep(const TTextRasterizer* letters) : letters_(letters) {}
    void Do(TImageDocument& document) override;
    void Undo(TImageDocument& document) override;
    std::size_t Bytes() const override;

private:
    const TTextRasterizer* letters_;
    TBitmap32 pixels_;  // the pixels without the marks
    std::vector<TMark> marks_;
};

}  // namespace huebench
