/*
 * Ties the document to its undo history. Edits, undo and redo move both, then call SyncModified
 * before emitting StateChanged, so that slots read a current flag. The flag itself is a comparison
 * of savedState_ with the history's state. Marks go into the pixels ahead of a pixel operation,
 * and the question comes ahead of a replacement or close.
 */
#include "editor/image_editor.h"

#include "editor/mark_steps.h"
#include "l10n/resource_strings.h"

namespace huebench {

TImageEditor::TImageEditor(QObject* parent) : QObject(parent) {}

TImageEditor::~TImageEditor() = default;

bool TImageEditor::ConfirmDiscard(TDiscardReason reason)
{
    // A text still being typed is a change like any other, and belongs to this image.
    if (FinishMarks)
        FinishMarks();
    // Read after FinishMarks, which may have pushed a step and so set the flag.
    if (!IsModified() || !ask_)
        return true;
    const char* key = "main.str_imagechanged_open";
    switch (reason) {
    case TDiscardReason::NewImage:
        break;
    case TDiscardReason::Paste:
        key = "main.str_imagechanged_pasteclipboard";
        break;
    case TDiscardReason::Screenshot:
        key = "main.str_imagechanged_pastescreenshot";
        break;
    case TDiscardReason::Close:
        key = "main.str_imagechanged_close";
        break;
    case TDiscardReason::Exit:
        key = "main.str_imagechanged_exit";
        break;
    }
    return ask_(ResourceString(key));
}

bool TImageEditor::NewImage(TDiscardReason reason, const std::function<std::optional<TNewImage>()>& produce)
{
    if (!ConfirmDiscard(reason))
        return false;
    std::optional<TNewImage> image = produce();
    if (!image)
        return false;
    // Undo steps belong to the image they were made on.
    history_.Clear();
    document_.SetMarks({});
    // SetBitmap overwrites the incoming draw mode with the document's, so HasAlpha has to be set
    // on the document itself.
    document_.SetImageHasAlpha(image->HasAlpha);
    document_.SetBitmap(std::move(image->Bitmap));
    document_.SetImageFileName(std::move(image->FileName));
    document_.SetSelectionVisible(false);
    // An empty savedState_ equals no history state: undoing the edits of a pasted picture still
    // leaves it modified until MarkSaved.
    if (image->Modified)
        savedState_.reset();
    else
        savedState_ = history_.State();
    // After SetBitmap, because SyncModified reports an empty document as unmodified.
    SyncModified();
    emit ImageReplaced();
    emit StateChanged();
    return true;
}

bool TImageEditor::NewImage(TDiscardReason reason, TNewImage image)
{
    // The lambda gives its image away, so it is good for one call; the other overload calls
    // produce once.
    return NewImage(reason, [&image]() -> std::optional<TNewImage> { return std::move(image); });
}

bool TImageEditor::ApplyMarks()
{
    if (FinishMarks)
        FinishMarks();
    if (Empty() || document_.Marks().empty())
        return false;
    Push(std::make_unique<TApplyMarksStep>(letters_));
    return true;
}

bool TImageEditor::Apply(const TEditOperation& op)
{
    if (Empty())
        return false;
    // A crop cuts the marks with the pixels; a resize scales them with the pixels.
    const bool marksApplied = ApplyMarks();
    // The marks are a step of their own: the first undo takes back op, the second the marks. If op
    // changes nothing, the applied marks still count as a change.
    if (!history_.Apply(document_, op))
        return marksApplied;
    SyncModified();
    emit StateChanged();
    return true;
}

void TImageEditor::Push(std::unique_ptr<TUndoStep> step)
{
    if (Empty())
        return;
    history_.Push(document_, std::move(step));
    SyncModified();
    emit StateChanged();
}

bool TImageEditor::Undo()
{
    if (!CanUndo())
        return false;
    history_.Undo(document_);
    SyncModified();
    emit StateChanged();
    return true;
}

bool TImageEditor::Redo()
{
    if (!CanRedo())
        return false;
    history_.Redo(document_);
    SyncModified();
    emit StateChanged();
    return true;
}

void TImageEditor::MarkSaved(std::string fileName)
{
    document_.SetImageFileName(std::move(fileName));
    // Undoing past this state sets the flag again, and redoing back to it clears it.
    savedState_ = history_.State();
    SyncModified();
    emit StateChanged();
}

bool TImageEditor::Close()
{
    if (!ConfirmDiscard(TDiscardReason::Close))
        return false;
    history_.Clear();
    savedState_ = history_.State();
    // Resets the modified flag too, so SyncModified is not needed here.
    document_.Close();
    emit ImageClosed();
    emit StateChanged();
    return true;
}

void TImageEditor::SyncModified()
{
    document_.SetImageModified(!Empty() && savedState_ != history_.State());
}

}  // namespace huebench
