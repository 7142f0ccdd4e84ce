#pragma once
// The 32-bit bitmap every part of the program draws into: row-major $AARRGGBB pixels, a draw mode
// (opaque or blended) and a master alpha used when the bitmap is drawn onto another.
#include <cstdint>
#include <vector>

#include "color/color_value.h"

namespace huebench {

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

    // Resizes to width x height (negative counts as 0); the content is undefined afterwards
    // unless fill is given.
    void SetSize(int width, int height);
    void SetSize(int width, int height, TColor32 fill);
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
    std::vector<TColor32> pixels_;
};

}  // namespace huebench
