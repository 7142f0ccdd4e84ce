#pragma once
// Color arithmetic and drawing into a TBitmap32. Every drawing call clips to the target bitmap, so
// callers may pass coordinates partly or wholly outside it.
#include "imaging/bitmap32.h"

#include <cstdint>

namespace huebench {

// --- Color arithmetic ---------------------------------------------------------------------------

// round(v / 255) for 0 <= v <= 255 * 255, halves up (no exact halves occur for odd divisors).
constexpr std::uint32_t Div255(std::uint32_t v)
{
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// F over B by F's alpha: each color channel is F * a + B * (255 - a), a = F's alpha, rounded;
// the result's alpha is a + B's alpha * (255 - a) / 255. a = 0 gives B unchanged, a = 255 gives F.
// Meant for opaque backgrounds (back buffers, the checkerboard); see MergeReg for transparent ones.
TColor32 BlendReg(TColor32 f, TColor32 b);
// As BlendReg with F's alpha first scaled by master / 255.
TColor32 BlendRegMaster(TColor32 f, TColor32 b, std::uint8_t master);
// F over B where B may itself be transparent: the colors are weighted by their share of the
// resulting coverage, so a transparent B contributes no color.
TColor32 MergeReg(TColor32 f, TColor32 b);
// Weighted combination of two colors, all four channels: (W * X + (255 - W) * Y) / 255, rounded.
// W = 255 gives X, W = 0 gives Y exactly.
TColor32 CombineReg(TColor32 x, TColor32 y, std::uint8_t w);
// Gray level of a color: round(0.299 R + 0.587 G + 0.114 B).
std::uint8_t Intensity(TColor32 c);
// The color with red, green and blue replaced by its gray level; alpha kept.
TColor32 Grayscale(TColor32 c);

// --- Fills and lines ----------------------------------------------------------------------------
// Rectangles exclude their right column and bottom row; lines include both end points.
// "Blend" variants draw the color blended over the bitmap (BlendReg), the others replace pixels.

void FillRect(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c);
void FillRect(TBitmap32& bmp, const TRect& r, TColor32 c);
void FillRectBlend(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c);
// Fills the whole bitmap.
void Clear(TBitmap32& bmp, TColor32 c);

void HorzLine(TBitmap32& bmp, int x1, int y, int x2, TColor32 c);
void HorzLineBlend(TBitmap32& bmp, int x1, int y, int x2, TColor32 c);
void VertLine(TBitmap32& bmp, int x, int y1, int y2, TColor32 c);
void VertLineBlend(TBitmap32& bmp, int x, int y1, int y2, TColor32 c);
// Any direction (Bresenham); each pixel of the line is touched once.
void Line(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c);
void LineBlend(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c);
// One-pixel outline of the rectangle (x1, y1)-(x2, y2), right and bottom excluded.
void FrameRect(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c);

// Fills columns x1 .. x2 - 1 and rows y1 .. y2 - 1. Row y gets CombineReg(c2, c1, W) with
// W = (y - y1) * 255 div (y2 - y1): the first row is c1, the last stops one step short of c2.
// c1 = c2 is a plain fill.
void FillVGradient(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c1, TColor32 c2);

// --- Bitmap onto bitmap -------------------------------------------------------------------------

// Draws src with its top-left at (x, y) of dst. dmOpaque copies the pixels unchanged; dmBlend
// blends each over dst (BlendReg) with its alpha scaled by src.MasterAlpha.
void DrawBitmap(TBitmap32& dst, int x, int y, const TBitmap32& src);
// The same for the part srcRect of src (clipped to src).
void DrawBitmap(TBitmap32& dst, int x, int y, const TBitmap32& src, const TRect& srcRect);
// Plain copy of srcRect of src to (x, y) of dst: pixels and alpha replace dst's, draw mode ignored.
void CopyRect(TBitmap32& dst, int x, int y, const TBitmap32& src, const TRect& srcRect);
// Plain nearest-neighbour stretch of srcRect of src over dstRect of dst (pixel centres aligned).
void StretchRect(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect);
// A new bitmap of src's size with every pixel turned to gray, alpha kept; it takes src's draw
// mode and master alpha.
TBitmap32 GrayscaleCopy(const TBitmap32& src);

}  // namespace huebench
