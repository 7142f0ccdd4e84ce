#pragma once
// Drawing marks into a bitmap, anti-aliased. Pixelate and Blur change the pixels under them for
// good; the other kinds are laid over the picture.
#include "imaging/bitmap32.h"
#include "marks/marks.h"

#include <cstdint>
#include <vector>

namespace huebench {

// Letters as coverage (0..255 per pixel, row-major), laid out from the top-left of the first line.
struct TTextImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Coverage;
};

// Whoever can turn text into letters (fonts live above the pure code).
class TTextRasterizer : public TTextMeasure {
public:
    // The layout's top-left corner lies at offset (each 0 <= offset < 1) inside the first pixel.
    virtual TTextImage RasterizeText(const std::string& utf8, double pixelSize, bool bold,
                                     TFloatPoint offset) const = 0;
};

// Black or white, whichever reads better on color (letters on a step marker or a text box).
TColor32 ContrastColor(TColor32 color);

// The whole pixels a redaction changes: the mark's rectangle widened to pixel edges.
TRect RedactionRect(const TMark& mark);

// Draws mark onto bmp (image coordinates are bmp's). Without a rasterizer text and step numbers
// are left out.
void RenderMark(TBitmap32& bmp, const TMark& mark, const TTextRasterizer* text);
// Every mark in order, the later ones over the earlier.
void RenderMarks(TBitmap32& bmp, const std::vector<TMark>& marks, const TTextRasterizer* text);

}  // namespace huebench
