#pragma once
// Anti-aliased shapes: closed contours accumulate the exact area they cover in each pixel, and the
// resulting coverage (0..255) is then laid onto a bitmap in one pass. Because a shape is resolved
// before any color is applied, overlapping parts of one shape (a pen stroke crossing itself, the
// joints of a thick line) are covered once, not twice: a translucent stroke stays even.
#include "imaging/bitmap32.h"
#include "imaging/geometry.h"

#include <cstdint>
#include <vector>

namespace huebench {

class TCoverageMask {
public:
    // The mask spans the pixels of area (image coordinates); shapes are clipped to it.
    explicit TCoverageMask(const TRect& area);

    const TRect& Area() const { return area_; }

    // A closed contour. Contours added as shapes unite; a hole cuts a shape added before or after
    // it (an outline is a shape with a hole). Orientation of the points does not matter.
    void AddContour(const std::vector<TFloatPoint>& points, bool hole = false);

    void AddRect(const TFloatRect& r, bool hole = false);
    void AddEllipse(const TFloatRect& bounds, bool hole = false);
    // A circle as a polygon fine enough that no point strays more than a tenth of a pixel.
    void AddCircle(TFloatPoint centre, double radius, bool hole = false);
    // A stroke of the given width along the path, with round ends and joints. One straight piece
    // is exact; where pieces meet, their overlap can darken the soft edge by a little.
    void AddStroke(const std::vector<TFloatPoint>& path, double width);
    // One straight piece from a to b, each end round or cut square at the end point.
    void AddSegment(TFloatPoint a, TFloatPoint b, double width, bool roundStart, bool roundEnd);

    // Coverage per pixel of Area(), row-major, 0 = untouched, 255 = fully inside.
    std::vector<std::uint8_t> Resolve() const;

private:
    void AddEdge(double x0, double y0, double x1, double y1);
    void Accumulate(double x0, double y0, double x1, double y1);

    TRect area_;
    int stride_ = 0;
    std::vector<float> cells_;
};

// How covered pixels take the color.
enum class TCoverBlend {
    Over,      // the color (with its alpha) over the pixel
    Multiply,  // a marker: each channel multiplied by the color's, so dark text stays dark
};

// Lays color onto bmp through coverage (one byte per pixel of area, as Resolve gives it).
void ApplyCoverage(TBitmap32& bmp, const TRect& area, const std::vector<std::uint8_t>& coverage,
                   TColor32 color, TCoverBlend blend = TCoverBlend::Over);

// The polygon that stands for an ellipse inscribed in bounds.
std::vector<TFloatPoint> EllipsePolygon(const TFloatRect& bounds);

}  // namespace huebench
