/*
 * Manages the bitmap's pixel buffer and supplies its large blocks, aligned for huge pages. Both
 * SetSize forms build on SetSizeUninitialized, which reallocates only when the pixel count
 * changes, and differ in what they write afterwards. Width times height always matches the number
 * of pixels held.
 */
#include "imaging/bitmap32.h"

#include "os/memory.h"

#include <algorithm>
#include <cstdlib>

namespace huebench {

void* AllocateLargePixels(std::size_t bytes)
{
    constexpr std::size_t huge = std::size_t(2) << 20;
    // Keeps the rounding up below from wrapping around; 3 MiB, for example, becomes 4 MiB.
    if (bytes > std::size_t(-1) - huge)
        return nullptr;
    const std::size_t size = (bytes + huge - 1) / huge * huge;
    void* p = AllocateAligned(size, huge);
    AdviseHugePages(p, size);  // only advice: without huge pages it works as before
    return p;
}

void FreeLargePixels(void* p) noexcept
{
    FreeAligned(p);
}

TBitmap32::TBitmap32(int width, int height, TColor32 fill)
{
    SetSize(width, height, fill);
}

void TBitmap32::SetSizeUninitialized(int width, int height)
{
    // Must precede the casts, which would turn a negative size into a huge one.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Going from 100 x 50 to 50 x 100 keeps the buffer, and its pixels are merely read in rows of
    // another length.
    if (count != pixels_.size()) {
        // Allocate first: on failure the bitmap keeps its old size and pixels.
        decltype(pixels_) fresh(count);
        pixels_.swap(fresh);
    }
    width_ = width;
    height_ = height;
}

void TBitmap32::SetSize(int width, int height)
{
    // Taken before the call, as a changed count is the only sign that the buffer is new and needs
    // clearing.
    const std::size_t before = pixels_.size();
    SetSizeUninitialized(width, height);
    if (pixels_.size() != before)
        std::fill(pixels_.begin(), pixels_.end(), TColor32(0));
}

void TBitmap32::SetSize(int width, int height, TColor32 fill)
{
    SetSizeUninitialized(width, height);  // every pixel is written just below
    std::fill(pixels_.begin(), pixels_.end(), fill);
}

TColor32 TBitmap32::PixelS(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    SetPixel(x, y, c);
}

}  // namespace huebench
