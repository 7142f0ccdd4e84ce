/*
 * Computes selection rectangles in whole image pixels and scroll speeds in view pixels, without
 * keeping state. A corner from ReanchorCorner can serve as the anchor of RubberBandRect, which
 * then resizes the selection.
 */
#include "editor/selection_rules.h"

#include "editor/zoom_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace huebench {

TFloatRect RubberBandRect(TFloatPoint anchor, TFloatPoint p, int imageW, int imageH)
{
    const auto edges = [](double a, double q, double& lo, double& hi) {
        // Dragging from 2.5 to 5.2 or back gives 2 to 6 either way. Going backwards, ceil leaves a
        // whole anchor in place, so a right edge at 5 stays 5 instead of growing by a pixel.
        if (a < q) {
            lo = std::floor(a);
            hi = std::floor(q) + 1;
        } else {
            lo = std::ceil(q) - 1;
            hi = std::ceil(a);
        }
    };
    TFloatRect r;
    edges(anchor.X, p.X, r.Left, r.Right);
    edges(anchor.Y, p.Y, r.Top, r.Bottom);
    r.Left = std::max(r.Left, 0.0);
    r.Top = std::max(r.Top, 0.0);
    r.Right = std::min(r.Right, double(imageW));
    r.Bottom = std::min(r.Bottom, double(imageH));
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return {};
    return r;
}

TFloatPoint ReanchorCorner(const TFloatRect& sel, TFloatPoint p)
{
    const double cx = (sel.Left + sel.Right) / 2, cy = (sel.Top + sel.Bottom) / 2;
    return {p.X < cx ? sel.Right : sel.Left, p.Y < cy ? sel.Bottom : sel.Top};
}

std::string SelectionSizeText(const TFloatRect& sel)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d x %d px", NearestInt(sel.Right - sel.Left),
                  NearestInt(sel.Bottom - sel.Top));
    return text;
}

int AutoScrollStep(int d)
{
    if (d == 0)
        return 0;
    const int a = std::abs(d);
    // Integer form of the rounded-up half: 1 gives 3, 3 gives 4.
    const int step = (a + 1) / 2 + 2;
    return d < 0 ? -step : step;
}

TScrollDelta AutoScrollDelta(int x, int y, int viewW, int viewH)
{
    // The outermost pixel already counts as one beyond the edge: v = 0 scrolls by -3, v = size - 1
    // by 3.
    const auto axis = [](int v, int size) {
        if (v < 1)
            return AutoScrollStep(v - 1);
        if (v > size - 2)
            return AutoScrollStep(v - size + 2);
        return 0;
    };
    return {axis(x, viewW), axis(y, viewH)};
}

bool NeedsAutoScroll(int x, int y, int viewW, int viewH)
{
    // Must stay true exactly where AutoScrollDelta is not zero.
    return x < 1 || y < 1 || x >= viewW - 1 || y >= viewH - 1;
}

}  // namespace huebench
