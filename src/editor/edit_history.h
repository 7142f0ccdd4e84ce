#pragma once
// Undo and redo of the editing commands. A step that the imaging library can reverse (a rotation,
// a flip) is kept as the operation alone; any other keeps the pixels it replaced, handed over
// without a copy. A step that does not change the pixels (a mark added, moved or deleted) brings
// its own way there and back (TUndoStep). The steps' pixels share a memory budget; the oldest
// steps go first.
#include "editor/image_document.h"
#include "imaging/edit_operations.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace huebench {

// A step of the history that is not a pixel operation. Do runs it (also for redo), Undo takes it
// back; both leave the document exactly as it was on the other side.
class TUndoStep {
public:
    virtual ~TUndoStep() = default;
    virtual void Do(TImageDocument& document) = 0;
    virtual void Undo(TImageDocument& document) = 0;
    // Memory it holds, counted against the history's budget.
    virtual std::size_t Bytes() const { return 0; }
};

class TEditHistory {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(512) << 20;

    explicit TEditHistory(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // Runs op on the document and keeps it as the newest step (redo steps are dropped). Returns
    // false, and keeps nothing, when the operation stopped without a change. The selection is
    // kept with the step as it was before. Errors of the operation leave document and history
    // as they were.
    bool Apply(TImageDocument& document, const TEditOperation& op);
    // Runs step (Do) and keeps it as the newest step, like Apply.
    void Push(TImageDocument& document, std::unique_ptr<TUndoStep> step);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Each returns false when there is nothing to undo or redo. The pixels, the transparency flag
    // and the selection come back as they were; the modified flag is left to the caller.
    bool Undo(TImageDocument& document);
    bool Redo(TImageDocument& document);

    // Forget everything (a new image, closing).
    void Clear();

    // Names the document's state: two equal values mean the same pixels and marks as far as the
    // history knows (undo back to a state gives its value again). A new image or Clear gives a
    // value never seen before.
    std::uint64_t State() const { return state_; }

    std::size_t StepCount() const { return steps_.size(); }
    std::size_t UndoCount() const { return done_; }
    std::size_t BytesHeld() const { return bytes_; }
    std::size_t Budget() const { return budget_; }

private:
    struct TStep {
        TEditOperation Op;
        // For steps that are not reversible: the pixels on the other side of the step (before it
        // while it is done, after it once undone).
        TBitmap32 Pixels;
        TFloatRect Selection;  // the other side's selection
        bool SelectionVisible = false;
        bool HasAlpha = false;  // the other side's transparency flag
        std::shared_ptr<TUndoStep> Custom;  // set for a step that is not a pixel operation
        std::uint64_t Before = 0, After = 0;  // the states on both sides
    };
    static std::size_t BytesOf(const TStep& s)
    {
        return std::size_t(s.Pixels.Width()) * std::size_t(s.Pixels.Height()) * sizeof(TColor32) +
               (s.Custom ? s.Custom->Bytes() : 0);
    }
    void Exchange(TImageDocument& document, TStep& step, bool undo);
    void Keep(TStep step);
    void Trim();

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::deque<TStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done; the rest can be redone
    std::uint64_t state_ = 1;
    std::uint64_t lastState_ = 1;
};

}  // namespace huebench
