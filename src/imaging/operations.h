#pragma once
// Whole-image operations of the editor and the capture: crop, content bounds and trim, rotation,
// flips and the alpha derived from two captures over black and white.
#include "imaging/bitmap32.h"

namespace huebench {

// A new bitmap of r's size holding the pixels of r of src unchanged (no blending, alpha kept); the
// parts of r outside src become transparent black. Keeps src's draw mode and master alpha.
// An empty r gives an empty bitmap.
TBitmap32 CropBitmap(const TBitmap32& src, const TRect& r);

// The smallest rectangle holding every content pixel; empty when there is none. With a fully
// transparent background (alpha 0) content is every pixel whose alpha is not 0; otherwise every
// pixel whose red, green or blue differs from the background's (alpha ignored).
TRect GetContentBounds(const TBitmap32& bmp, TColor32 background);

enum class TTrimMode { Transparent, TopLeft, BottomRight };
// The background a trim removes: 0 for transparent pixels, else the corner pixel (0 when empty).
TColor32 TrimBackground(const TBitmap32& bmp, TTrimMode mode);
// Crops bmp to its content bounds for that background and returns them; when they are empty
// (background only) bmp is left as it is and the empty rectangle is returned.
TRect TrimBitmap(TBitmap32& bmp, TTrimMode mode);

// 90 degrees clockwise in place: (x, y) moves to (old height - 1 - y, x).
void Rotate90(TBitmap32& bmp);
// The reverse turn: (x, y) moves to (y, old width - 1 - x).
void Rotate90CounterClockwise(TBitmap32& bmp);
// Mirror left to right / top to bottom in place.
void FlipHorz(TBitmap32& bmp);
void FlipVert(TBitmap32& bmp);

// With overBlack and overWhite the same window captured over a black and a white backdrop, gives
// overBlack each pixel's opacity (255 - red over white + red over black, limited to 0..255) and
// its colors divided by it (rounded, halves to even, limited to 255). Throws std::invalid_argument
// when the sizes differ, leaving overBlack untouched.
void ComputeAlphaFromBackdrops(TBitmap32& overBlack, const TBitmap32& overWhite);

}  // namespace huebench
