#pragma once
// The rules of drawing a selection with the mouse, apart from any widget: whole pixels, the corner
// a press on an existing selection anchors to, the readout text and the automatic scroll speed.
#include "editor/image_document.h"

#include <string>

namespace huebench {

// The rectangle from the pixel under anchor to the pixel under p, both included, clipped to the
// image; (0, 0, 0, 0) when it lies wholly outside.
TFloatRect RubberBandRect(TFloatPoint anchor, TFloatPoint p, int imageW, int imageH);

// The corner of sel opposite the quarter of sel that holds p: pressing near an edge or corner of
// a selection and dragging resizes it from that side.
TFloatPoint ReanchorCorner(const TFloatRect& sel, TFloatPoint p);

// "%d x %d px" for the selection's size in image pixels.
std::string SelectionSizeText(const TFloatRect& sel);

// Automatic scrolling: a pointer d pixels beyond an edge scrolls sign(d) * (ceil(|d| / 2) + 2)
// pixels a tick.
int AutoScrollStep(int d);
struct TScrollDelta {
    int Dx = 0, Dy = 0;
    bool operator==(const TScrollDelta&) const = default;
};
// The scroll of one tick for the pointer (x, y) of a view of viewW x viewH: zero while the pointer
// is inside the view shrunk by one pixel on every side.
TScrollDelta AutoScrollDelta(int x, int y, int viewW, int viewH);
// Whether the timer should run at all for that pointer position.
bool NeedsAutoScroll(int x, int y, int viewW, int viewH);

}  // namespace huebench
