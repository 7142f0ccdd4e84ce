/*
 * Holds the state of one edited image and tells its listeners, by change bits, which part of it
 * altered. The setters for file name, flags, selection and marks compare first and stay silent
 * when nothing changes; SetBitmap and SwapBitmap notify without comparing. Listeners run inside
 * the setter, after the new value is stored, so they can read it back.
 */
#include "editor/image_document.h"

#include <algorithm>
#include <cmath>

namespace huebench {

int TImageDocument::AddListener(TListener listener)
{
    // Ids count up and are not handed out again, so removing a stale id takes away nobody else's
    // listener.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void TImageDocument::RemoveListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TImageDocument::Notify(unsigned changes)
{
    // A listener may remove itself or add another while being called: walk a copy.
    const auto listeners = listeners_;
    // A listener removed during the round is still called in it; one added waits for the next
    // change.
    for (const auto& l : listeners)
        l.second(changes);
}

void TImageDocument::SetBitmap(TBitmap32 bitmap)
{
    // ImageHasAlpha reads this mode; taking the incoming one could change its answer without a
    // dcAlpha.
    bitmap.DrawMode = bitmap_.DrawMode;
    bitmap_ = std::move(bitmap);
    Notify(dcPixels);
}

void TImageDocument::SwapBitmap(TBitmap32& other)
{
    // The whole objects trade places, then mode and master alpha trade back: a blended document
    // handed an opaque bitmap stays blended.
    std::swap(bitmap_, other);
    std::swap(bitmap_.DrawMode, other.DrawMode);
    std::swap(bitmap_.MasterAlpha, other.MasterAlpha);
    Notify(dcPixels);
}

void TImageDocument::SetImageFileName(std::string fileName)
{
    if (fileName == fileName_)
        return;
    fileName_ = std::move(fileName);
    Notify(dcFileState);
}

void TImageDocument::SetImageModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    Notify(dcFileState);
}

void TImageDocument::SetImageHasAlpha(bool hasAlpha)
{
    if (hasAlpha == ImageHasAlpha())
        return;
    bitmap_.DrawMode = hasAlpha ? TDrawMode::dmBlend : TDrawMode::dmOpaque;
    Notify(dcAlpha);
}

void TImageDocument::SetSelection(const TFloatRect& rect)
{
    if (rect == selection_)
        return;
    selection_ = rect;
    Notify(dcSelection);
}

void TImageDocument::SetSelectionVisible(bool visible)
{
    if (visible == selectionVisible_)
        return;
    selectionVisible_ = visible;
    Notify(dcSelection);
}

void TImageDocument::SetMarks(std::vector<TMark> marks)
{
    if (marks == marks_)
        return;
    marks_ = std::move(marks);
    Notify(dcMarks);
}

TRect TImageDocument::SelectionPixels() const
{
    if (!HasSelection())
        return {};
    // Mouse selections are whole already; a rectangle set otherwise is taken outward.
    const auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    // On an image 10 pixels wide, 2.3 to 5.1 becomes 2 to 6. A rectangle wholly to the right gets
    // 10 on both sides and so counts as empty.
    TRect r{clampTo(std::floor(selection_.Left), Width()), clampTo(std::floor(selection_.Top), Height()),
            clampTo(std::ceil(selection_.Right), Width()), clampTo(std::ceil(selection_.Bottom), Height())};
    if (r.IsEmpty())
        return {};
    return r;
}

void TImageDocument::Close()
{
    const bool hadPixels = !bitmap_.Empty();
    const bool hadFileState = !fileName_.empty() || modified_;
    const bool hadSelection = selectionVisible_ || !selection_.IsEmpty();
    const bool hadMarks = !marks_.empty();
    marks_.clear();
    TBitmap32 empty;
    empty.DrawMode = bitmap_.DrawMode;
    bitmap_ = std::move(empty);
    fileName_.clear();
    modified_ = false;
    selection_ = {};
    selectionVisible_ = false;
    // One call after the fields are reset: a listener sees the closed state whole, and a second
    // Close notifies nobody.
    const unsigned changes = (hadPixels ? unsigned(dcPixels) : 0u) |
                             (hadFileState ? unsigned(dcFileState) : 0u) |
                             (hadSelection ? unsigned(dcSelection) : 0u) | (hadMarks ? unsigned(dcMarks) : 0u);
    if (changes)
        Notify(changes);
}

}  // namespace huebench
