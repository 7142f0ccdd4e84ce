#pragma once
// The editor: the one owner of the edited image, its undo history and whether it is saved. Every
// new image (opened, dropped, pasted, captured, handed over by another start) arrives through
// NewImage, which asks the unsaved-changes question; every change goes through Apply or Push and
// can be undone. The modified flag follows the history: back at the state last opened or saved,
// nothing is unsaved. No widgets here: the window answers the question through SetQuestion.
#include "editor/edit_history.h"
#include "editor/image_document.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace huebench {

class TTextRasterizer;

// Why the current image would go; each has its own question.
enum class TDiscardReason { NewImage, Paste, Screenshot, Close, Exit };

struct TNewImage {
    TBitmap32 Bitmap;
    bool HasAlpha = false;
    std::string FileName;   // UTF-8; empty for a picture that is no file
    bool Modified = false;  // a picture that is no file counts as unsaved
};

class TImageEditor : public QObject {
    Q_OBJECT
public:
    explicit TImageEditor(QObject* parent = nullptr);
    ~TImageEditor() override;

    // The document for reading, and for the selection (pixels, file name and modified flag change
    // only through the editor).
    const TImageDocument& Document() const { return document_; }
    TImageDocument& Document() { return document_; }
    const TEditHistory& History() const { return history_; }
    bool Empty() const { return document_.Empty(); }
    bool IsModified() const { return document_.ImageModified(); }
    bool CanUndo() const { return !Empty() && history_.CanUndo(); }
    bool CanRedo() const { return !Empty() && history_.CanRedo(); }

    // Who answers the unsaved-changes question: true means go ahead. Unset, the image is replaced.
    // A plain function and not a signal: the answer comes back from a modal dialog.
    void SetQuestion(std::function<bool(const QString& message)> ask) { ask_ = std::move(ask); }
    // The question, asked only while there are unsaved changes; true means go ahead.
    bool ConfirmDiscard(TDiscardReason reason);

    // The one way in for a new image. The question is asked first; then produce runs (it may show
    // a file dialog, read a file or the clipboard) and its image, if any, replaces the current one
    // with a fresh history. False when the user said no or produce gave nothing.
    bool NewImage(TDiscardReason reason, const std::function<std::optional<TNewImage>()>& produce);
    bool NewImage(TDiscardReason reason, TNewImage image);

    // One editing operation with undo; true when it changed the image. Errors of the operation
    // (std::bad_alloc, std::runtime_error) pass through and leave everything as it was.
    bool Apply(const TEditOperation& op);
    // A step that is not a pixel operation (a mark), done now and kept for undo.
    void Push(std::unique_ptr<TUndoStep> step);
    // The marks still drawn over the image go into its pixels (one undo step); Apply does this
    // first, and so must whatever hands the pixels on (save, copy). False when there were none.
    bool ApplyMarks();
    // Runs first in ApplyMarks and ConfirmDiscard: a mark still being made (text being typed) is
    // finished, so the pixels or the question get it, whatever the focus did meanwhile.
    std::function<void()> FinishMarks;
    // Draws the letters of text marks; must outlive the editor. Unset, text marks draw nothing.
    void SetLetters(const TTextRasterizer* letters) { letters_ = letters; }
    const TTextRasterizer* Letters() const { return letters_; }
    bool Undo();
    bool Redo();
    // The image is now the file fileName on disk.
    void MarkSaved(std::string fileName);
    // Asks, then back to no image; false when the user said no.
    bool Close();

signals:
    // A new image replaced the old one: show it as new (zoom, no selection).
    void ImageReplaced();
    void ImageClosed();
    // Undo, redo, the modified flag or "no image" may have changed: commands re-check what they allow.
    void StateChanged();

private:
    void SyncModified();

    TImageDocument document_;
    TEditHistory history_;
    // The history's state that is on disk; none after a paste or a screenshot.
    std::optional<std::uint64_t> savedState_;
    std::function<bool(const QString&)> ask_;
    const TTextRasterizer* letters_ = nullptr;
};

}  // namespace huebench
