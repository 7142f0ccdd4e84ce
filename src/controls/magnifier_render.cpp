#include "controls/magnifier_render.h"

#include "imaging/draw.h"

#include <algorithm>

namespace huebench {

namespace {

constexpr TColor32 kOffScreen = 0xFF303030;

int ClampZoom(int zoom)
{
    return std::clamp(zoom, kMagnifierMinZoom, kMagnifierMaxZoom);
}

}  // namespace

int MagnifierPixelCount(int zoom)
{
    int n = kMagnifierMaxSide / ClampZoom(zoom);
    if (n % 2 == 0)
        --n;
    return n;
}

int MagnifierZoomStep(int zoom, int steps)
{
    return ClampZoom(ClampZoom(zoom) + steps);
}

TRect MagnifierSourceRect(TIntPoint center, int count)
{
    const int half = count / 2;
    return {center.X - half, center.Y - half, center.X - half + count, center.Y - half + count};
}

TIntPoint PlaceMagnifier(TIntPoint pointer, int width, int height, const TRect& monitor)
{
    int x = pointer.X + kMagnifierGap;
    int y = pointer.Y + kMagnifierGap;
    if (x + width > monitor.Right)
        x = pointer.X - kMagnifierGap - width;
    if (y + height > monitor.Bottom)
        y = pointer.Y - kMagnifierGap - height;
    // A monitor too small for either side: stay on it, and keep off the pointer's row if possible.
    x = std::max(monitor.Left, std::min(x, monitor.Right - width));
    y = std::max(monitor.Top, std::min(y, monitor.Bottom - height));
    return {x, y};
}

TIntPoint NudgeDevicePixel(TIntPoint device, int dx, int dy, bool tenPixels, const TRect& desktop)
{
    const int step = tenPixels ? 10 : 1;
    TIntPoint p{device.X + dx * step, device.Y + dy * step};
    if (!desktop.IsEmpty()) {
        p.X = std::clamp(p.X, desktop.Left, desktop.Right - 1);
        p.Y = std::clamp(p.Y, desktop.Top, desktop.Bottom - 1);
    }
    return p;
}

TColor32 MagnifierFrameColor(TColor32 center)
{
    return Intensity(center) >= 128 ? 0xFF000000 : 0xFFFFFFFF;
}

TBitmap32 RenderMagnifier(const TBitmap32& src, int zoom)
{
    zoom = ClampZoom(zoom);
    const int w = src.Width(), h = src.Height();
    TBitmap32 out(w * zoom, h * zoom, kOffScreen);
    if (w == 0 || h == 0)
        return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor32 c = src.Pixel(x, y);
            FillRect(out, x * zoom, y * zoom, (x + 1) * zoom, (y + 1) * zoom,
                     AlphaComponent(c) == 0 ? kOffScreen : SetAlpha(c, 255));
        }
    // The grid: a half-transparent gray line at the left and top of every block but the first.
    for (int x = 1; x < w; ++x)
        VertLineBlend(out, x * zoom, 0, out.Height() - 1, 0x60808080);
    for (int y = 1; y < h; ++y)
        HorzLineBlend(out, 0, y * zoom, out.Width() - 1, 0x60808080);
    const int cx = w / 2, cy = h / 2;
    const TColor32 frame = MagnifierFrameColor(src.Pixel(cx, cy));
    // Two pixels wide, drawn just outside the centre block so its color stays fully visible.
    for (int i = 1; i <= 2; ++i)
        FrameRect(out, cx * zoom - i, cy * zoom - i, (cx + 1) * zoom + i, (cy + 1) * zoom + i, frame);
    return out;
}

}  // namespace huebench
