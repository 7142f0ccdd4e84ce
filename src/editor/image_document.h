#pragma once
// The edited image: its pixels, where they came from, whether they are saved, whether they are
// shown as transparent, and the selection. Views and commands work on it; it knows nothing of them.
#include "imaging/bitmap32.h"
#include "imaging/geometry.h"
#include "marks/marks.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace huebench {

// What a change notification is about; several may come at once.
enum TDocumentChange : unsigned {
    dcPixels = 1,     // new pixels or a new size
    dcAlpha = 2,      // ImageHasAlpha
    dcFileState = 4,  // ImageFileName or ImageModified
    dcSelection = 8,  // the selection's rectangle or visibility
    dcMarks = 16,     // the marks not yet laid into the pixels
};

class TImageDocument {
public:
    // A plain function and not a signal: the document is pure C++, shared with code without Qt.
    using TListener = std::function<void(unsigned changes)>;

    // Listeners are called after every change that alters something, in the order they were
    // added. The id removes one again.
    int AddListener(TListener listener);
    void RemoveListener(int id);

    // "No image" is a 0 x 0 bitmap.
    const TBitmap32& Bitmap() const { return bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    bool Empty() const { return bitmap_.Empty(); }
    // Replaces the pixels; the bitmap takes the document's draw mode (ImageHasAlpha).
    void SetBitmap(TBitmap32 bitmap);
    // Exchanges the pixels with other's (undo keeps the old ones without a copy). Draw modes stay
    // with their owners.
    void SwapBitmap(TBitmap32& other);
    // For edits in place: change the pixels through MutableBitmap, then call PixelsChanged.
    TBitmap32& MutableBitmap() { return bitmap_; }
    void PixelsChanged() { Notify(dcPixels); }

    const std::string& ImageFileName() const { return fileName_; }  // UTF-8; empty when none
    void SetImageFileName(std::string fileName);
    bool ImageModified() const { return modified_; }
    void SetImageModified(bool modified);
    // Held as the bitmap's draw mode: blended over the checkerboard, or opaque.
    bool ImageHasAlpha() const { return bitmap_.DrawMode == TDrawMode::dmBlend; }
    void SetImageHasAlpha(bool hasAlpha);

    // The selection in image coordinates. It counts for crop and copy only while visible and not
    // empty (HasSelection).
    const TFloatRect& Selection() const { return selection_; }
    bool SelectionVisible() const { return selectionVisible_; }
    void SetSelection(const TFloatRect& rect);
    void SetSelectionVisible(bool visible);
    bool HasSelection() const { return selectionVisible_ && !selection_.IsEmpty(); }
    // The selection on whole pixels, clipped to the image; empty when there is none.
    TRect SelectionPixels() const;

    // Marks drawn on the image and still editable, the last on top; laid into the pixels when the
    // image is saved, copied or edited.
    const std::vector<TMark>& Marks() const { return marks_; }
    void SetMarks(std::vector<TMark> marks);

    // Back to "no image": empty bitmap, no file name, not modified, no selection. The draw mode
    // stays (the next image sets its own).
    void Close();

private:
    void Notify(unsigned changes);

    TBitmap32 bitmap_;
    std::string fileName_;
    bool modified_ = false;
    TFloatRect selection_;
    bool selectionVisible_ = false;
    std::vector<TMark> marks_;
    std::vector<std::pair<int, TListener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace huebench
