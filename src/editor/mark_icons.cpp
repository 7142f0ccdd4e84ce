/*
 * Builds a tool's button picture on a transparent square, with proportions taken from its size.
 * Some tools finish their picture inside the switch and return; others only describe a sample mark
 * there, which RenderMark draws at the end. Pixelate and Blur share a checkerboard painted after
 * the switch.
 */
#include "editor/mark_icons.h"

#include "imaging/coverage.h"
#include "imaging/draw.h"
#include "imaging/redact.h"

#include <cmath>

namespace huebench {

TBitmap32 MarkToolIcon(TMarkToolKind tool, int size, const TTextRasterizer* letters)
{
    constexpr TColor32 kInk = 0xFF3C3C3C;
    TBitmap32 icon(size, size, 0);
    icon.DrawMode = TDrawMode::dmBlend;
    // At size 24 the margin is 3.6, cut to 3 where whole pixels are needed.
    const double s = size, m = s * 0.15;  // margin
    TMark mark;
    mark.Color = kInk;
    mark.Width = std::max(1.5, s / 9);
    mark.Kind = MarkKindOf(tool);
    switch (tool) {
    case TMarkToolKind::Selection: {
        // A dotted frame, as the selection shows.
        const int a = int(m), b = size - 1 - int(m);
        // Two pixels on, one off, along all four sides at once. At size 24 the frame runs from 3
        // to 20.
        for (int i = a; i <= b; ++i)
            if ((i - a) % 3 != 2) {
                for (const auto& [x, y] : {std::pair{i, a}, std::pair{i, b}, std::pair{a, i}, std::pair{b, i}})
                    icon.SetPixel(x, y, kInk);
            }
        return icon;
    }
    case TMarkToolKind::Arrow:
    case TMarkToolKind::Line:
        mark.Points = {{m, s - m}, {s - m, m}};
        break;
    case TMarkToolKind::Rectangle:
    case TMarkToolKind::Ellipse:
    case TMarkToolKind::Pixelate:
    case TMarkToolKind::Blur:
        mark.Rect = {m, m + s * 0.1, s - m, s - m - s * 0.1};
        break;
    case TMarkToolKind::Pen:
        for (int i = 0; i <= 12; ++i) {
            // Thirteen points along one full sine wave, swinging a quarter of the size around the
            // middle.
            const double t = i / 12.0;
            mark.Points.push_back({m + t * (s - 2 * m), s / 2 + std::sin(t * 6.283) * s * 0.25});
        }
        break;
    case TMarkToolKind::Highlight:
        // A line of "letters" under a yellow marker.
        FillRect(icon, int(m), int(s * 0.45), int(s - m), int(s * 0.58), kInk);
        mark.Color = 0xFFFFD400;
        mark.Rect = {m - 1, s * 0.3, s - m + 1, s * 0.72};
        break;
    case TMarkToolKind::Text:
        // Without a rasterizer the picture stays blank. The letter sits one pixel right of centre:
        // 10 wide at size 24, it covers 8 to 18.
        if (letters) {
            const TTextImage t = letters->RasterizeText("T", s * 1.05, true, {0, 0});
            ApplyCoverage(icon, {(size - t.Width) / 2 + 1, (size - t.Height) / 2, (size - t.Width) / 2 + 1 + t.Width,
                                 (size - t.Height) / 2 + t.Height},
                          t.Coverage, kInk);
        }
        return icon;
    case TMarkToolKind::Step:
        mark.Points = {{s / 2, s / 2}};
        mark.FontSize = s * 0.6;
        mark.Number = 1;
        RenderMark(icon, mark, letters);
        return icon;
    }
    if (tool == TMarkToolKind::Pixelate || tool == TMarkToolKind::Blur) {
        // Cells of two grays; the blur's softened.
        const int cell = std::max(2, size / 5);
        for (int y = int(m); y < size - int(m); ++y)
            for (int x = int(m); x < size - int(m); ++x)
                icon.SetPixel(x, y, ((x - int(m)) / cell + (y - int(m)) / cell) % 2 ? 0xFF9A9A9A : 0xFF4A4A4A);
        if (tool == TMarkToolKind::Blur)
            BlurArea(icon, {int(m), int(m), size - int(m), size - int(m)}, cell);
        return icon;
    }
    RenderMark(icon, mark, letters);
    return icon;
}

}  // namespace huebench
