#pragma once
// The picker's magnifier without Qt: how many screen pixels it shows at a zoom, which device
// pixels it reads, where its window goes beside the pointer, how the arrow keys move the pick
// point, and the enlarged picture with its grid and the framed centre pixel.
#include "imaging/bitmap32.h"

namespace huebench {

inline constexpr int kMagnifierMinZoom = 4;
inline constexpr int kMagnifierMaxZoom = 16;
inline constexpr int kMagnifierDefaultZoom = 8;
// The enlarged square is at most this many logical pixels wide.
inline constexpr int kMagnifierMaxSide = 128;
// Space between the pointer and the magnifier's window, in logical pixels.
inline constexpr int kMagnifierGap = 24;

struct TIntPoint {
    int X = 0, Y = 0;
    bool operator==(const TIntPoint&) const = default;
};

// The odd number of screen pixels across the square at a zoom (limited to 4..16): as many as fit in
// kMagnifierMaxSide, so that one pixel is the centre (15 at the default zoom of 8).
int MagnifierPixelCount(int zoom);
// A zoom one wheel step in (steps > 0) or out, kept within 4..16.
int MagnifierZoomStep(int zoom, int steps);

// The device pixels read for a square of count pixels centred on the picked one.
TRect MagnifierSourceRect(TIntPoint center, int count);

// Top-left of a window of the given size beside the pointer, in logical pixels: below right of it
// by kMagnifierGap, flipped to the other side where it would leave the pointer's monitor, then kept
// inside the monitor. The window never covers the pointer or the pixels read around it.
TIntPoint PlaceMagnifier(TIntPoint pointer, int width, int height, const TRect& monitor);

// The device pixel the arrow keys move the pick point to: one pixel a press (ten with Shift),
// kept inside the desktop's device-pixel bounds.
TIntPoint NudgeDevicePixel(TIntPoint device, int dx, int dy, bool tenPixels, const TRect& desktop);

// The enlarged picture of src (a square of screen pixels, as read): each pixel a zoom x zoom block,
// a thin grid between blocks, the centre pixel framed in black or white, whichever stands out
// against it. Pixels off the screen (alpha 0) are drawn as a dark gray.
TBitmap32 RenderMagnifier(const TBitmap32& src, int zoom);
// The frame color of the centre pixel: black over light colors, white over dark ones.
TColor32 MagnifierFrameColor(TColor32 center);

}  // namespace huebench
