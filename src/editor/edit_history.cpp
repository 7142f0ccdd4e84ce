/*
 * Steps form one line that done_ splits into done and redoable. Apply and Push note the document's
 * selection and alpha flag, run the change and hand the step to Keep, which drops the redoable
 * steps, numbers the new one and trims to the budget. Undo and Redo both go through Exchange,
 * which trades what the step holds for what the document holds, so one record serves both
 * directions.
 */
#include "editor/edit_history.h"

#include <utility>

namespace huebench {

bool TEditHistory::Apply(TImageDocument& document, const TEditOperation& op)
{
    TStep step;
    step.Op = op;
    step.Selection = document.Selection();
    step.SelectionVisible = document.SelectionVisible();
    step.HasAlpha = document.ImageHasAlpha();
    if (IsReversibleEdit(op.Kind)) {
        ApplyEdit(document.MutableBitmap(), op);
        document.PixelsChanged();
    } else {
        TBitmap32 result;
        // Nothing has touched the document or the list yet, so the redoable steps survive an
        // operation that changes nothing.
        if (!ApplyEditInto(document.Bitmap(), op, result))
            return false;
        document.SwapBitmap(result);
        step.Pixels = std::move(result);  // now the pixels before the step
    }
    Keep(std::move(step));
    return true;
}

void TEditHistory::Push(TImageDocument& document, std::unique_ptr<TUndoStep> custom)
{
    TStep step;
    step.Selection = document.Selection();
    step.SelectionVisible = document.SelectionVisible();
    step.HasAlpha = document.ImageHasAlpha();
    custom->Do(document);
    step.Custom = std::move(custom);
    Keep(std::move(step));
}

void TEditHistory::Keep(TStep step)
{
    // The steps that could be redone are gone for good.
    while (steps_.size() > done_) {
        bytes_ -= BytesOf(steps_.back());
        steps_.pop_back();
    }
    // Numbers are not reused: from state 1 a first step runs 1 to 2, undo returns to 1, and a
    // different step then becomes 3, so 2 can't stand for two pictures.
    step.Before = state_;
    step.After = state_ = ++lastState_;
    // Counted before the move below empties the step.
    bytes_ += BytesOf(step);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    Trim();
}

void TEditHistory::Exchange(TImageDocument& document, TStep& step, bool undo)
{
    // Read before anything changes; callers may have altered the selection since the step ran, and
    // redo brings that back.
    const TFloatRect selection = document.Selection();
    const bool visible = document.SelectionVisible();
    const bool hasAlpha = document.ImageHasAlpha();
    if (step.Custom) {
        if (undo)
            step.Custom->Undo(document);
        else
            step.Custom->Do(document);
    } else if (IsReversibleEdit(step.Op.Kind)) {
        if (undo)
            RevertEdit(document.MutableBitmap(), step.Op);
        else
            ApplyEdit(document.MutableBitmap(), step.Op);
        document.PixelsChanged();
    } else {
        // The step now holds the other side's pixels, which may differ in size.
        bytes_ -= BytesOf(step);
        document.SwapBitmap(step.Pixels);
        bytes_ += BytesOf(step);
    }
    // Set after the pixels or the custom step, so these values have the last word.
    document.SetImageHasAlpha(step.HasAlpha);
    document.SetSelection(step.Selection);
    document.SetSelectionVisible(step.SelectionVisible);
    state_ = undo ? step.Before : step.After;
    step.Selection = selection;
    step.SelectionVisible = visible;
    step.HasAlpha = hasAlpha;
}

bool TEditHistory::Undo(TImageDocument& document)
{
    if (!CanUndo())
        return false;
    Exchange(document, steps_[done_ - 1], true);
    --done_;
    return true;
}

bool TEditHistory::Redo(TImageDocument& document)
{
    if (!CanRedo())
        return false;
    Exchange(document, steps_[done_], false);
    ++done_;
    return true;
}

void TEditHistory::Clear()
{
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    state_ = ++lastState_;
}

void TEditHistory::Trim()
{
    // Oldest first; a step alone larger than the budget is not kept either, and with it every
    // older step, as undo goes back one step at a time.
    while (bytes_ > budget_ && !steps_.empty()) {
        bytes_ -= BytesOf(steps_.front());
        steps_.pop_front();
        // Dropping the front shifts the indexes: three steps with two done become two with one
        // done.
        if (done_ > 0)
            --done_;
    }
}

}  // namespace huebench
