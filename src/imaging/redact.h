#pragma once
// Hiding part of a picture for good: both operations keep nothing of the area's pixels but the
// mean of each cell, so no original pixel can be worked back out of the result.
#include "imaging/bitmap32.h"

namespace huebench {

inline constexpr int kDefaultRedactCell = 12;

// Each cell of cell x cell pixels, counted from area's top-left corner, becomes the mean of its
// pixels (colors weighted by their alpha, rounded, halves to even); cells are cut by the area and
// the image. Parts of area outside bmp are ignored; cell < 1 counts as 1.
void PixelateArea(TBitmap32& bmp, const TRect& area, int cell = kDefaultRedactCell);

// A blur that cannot be undone: the area is first reduced to the means of radius x radius cells
// (as PixelateArea), then smoothed by three box blurs of that radius that see only the area, so
// the soft result still holds nothing finer than those means.
void BlurArea(TBitmap32& bmp, const TRect& area, int radius = kDefaultRedactCell);

}  // namespace huebench
