#pragma once
// The 32-bit bitmap every part of the program draws into: row-major $AARRGGBB pixels, a draw mode
// (opaque or blended) and a master alpha used when the bitmap is drawn onto another.
#include "imaging/color32.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace huebench {

// Pixel buffers of at least this size are placed on 2 MiB boundaries and offered to the kernel
// for transparent huge pages: the first touch of a fresh big image then takes one page fault per
// 2 MiB instead of one per 4 KiB, which was most of the time of a first resize or decode.
inline constexpr std::size_t kLargePixelBuffer = std::size_t(2) << 20;
// nullptr when the memory cannot be had.
void* AllocateLargePixels(std::size_t bytes);
void FreeLargePixels(void* p) noexcept;

// Leaves fresh pixels unset, so a bitmap that is about to be overwritten entirely (a resize's
// destination) does not pay for zeroing it first, and its pages are first touched by the threads
// that fill them. Large buffers come from AllocateLargePixels.
template <class T> struct TDefaultInitAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = TDefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargePixelBuffer)
            return std::allocator<T>::allocate(n);
        void* p = AllocateLargePixels(n * sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargePixelBuffer)
            std::allocator<T>::deallocate(p, n);
        else
            FreeLargePixels(p);
    }
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

enum class TDrawMode { dmOpaque, dmBlend };

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom excluded
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height, TColor32 fill = 0);

    // Resizes to width x height (negative counts as 0). A new allocation starts transparent black;
    // when the pixel count stays the same the old pixels stay.
    void SetSize(int width, int height);
    void SetSize(int width, int height, TColor32 fill);
    // As SetSize, but new pixels are left unset: for callers that write every pixel.
    void SetSizeUninitialized(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }

    TColor32* Bits() { return pixels_.data(); }
    const TColor32* Bits() const { return pixels_.data(); }
    TColor32* ScanLine(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const TColor32* ScanLine(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    // Unchecked access; PixelS / SetPixelS ignore points outside the bitmap.
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 c) { ScanLine(y)[x] = c; }
    TColor32 PixelS(int x, int y) const;
    void SetPixelS(int x, int y, TColor32 c);

    TDrawMode DrawMode = TDrawMode::dmOpaque;
    std::uint8_t MasterAlpha = 255;

    bool operator==(const TBitmap32& o) const
    {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor32, TDefaultInitAllocator<TColor32>> pixels_;
};

}  // namespace huebench
