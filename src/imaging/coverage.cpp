/*
 * Turns closed contours into per-pixel coverage and lays a color onto a bitmap through it.
 * Rectangles, ellipses, circles and strokes all become polygons that end in AddContour, which
 * passes their edges through AddEdge (shift and sideways clipping) to Accumulate. Accumulate adds
 * signed area differences to the shared cells_ buffer, and nothing is clamped until Resolve sums
 * each row, so shapes and holes may be added in any order before that. ApplyCoverage needs the
 * resolved bytes together with the same area the mask was built with.
 */
#include "imaging/coverage.h"

#include "imaging/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace huebench {

namespace {

// Twice the signed area (shoelace); negative for contours that run counter-clockwise on screen.
double SignedArea2(const std::vector<TFloatPoint>& p)
{
    double a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const TFloatPoint& u = p[i];
        // The modulo joins the last point to the first. The square (0,0), (1,0), (1,1), (0,1) runs
        // clockwise on screen, since y points down, and sums to +2.
        const TFloatPoint& v = p[(i + 1) % n];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a;
}

// A chord spanning the angle 2 * step lies radius * (1 - cos(step)) inside the arc at its middle.
// Setting that distance to 0.1 gives step, and pi / step chords close the circle. Radius 100 needs
// 71 chords, rounded up to 72; radius 10 needs 23 and gets the minimum of 32.
int CircleSegments(double radius)
{
    // For a radius under 0.05 the acos argument would drop below -1. The negated test also catches
    // NaN.
    if (!(radius > 0.1))
        return 32;
    const double step = std::acos(1.0 - 0.1 / radius);
    // A multiple of four keeps the polygon as symmetric as the ellipse.
    return (std::clamp(int(std::ceil(std::numbers::pi / step)), 32, 4096) + 3) / 4 * 4;
}

}  // namespace

TCoverageMask::TCoverageMask(const TRect& area) : area_(area.IsEmpty() ? TRect{} : area)
{
    // An edge on the right border makes Accumulate write at column Width() and the one after it,
    // so each row carries two spare cells that Resolve does not read.
    stride_ = area_.Width() + 2;
    cells_.assign(std::size_t(stride_) * std::size_t(std::max(area_.Height(), 0)), 0.0f);
}

void TCoverageMask::AddContour(const std::vector<TFloatPoint>& points, bool hole)
{
    const std::size_t n = points.size();
    if (n < 3 || area_.IsEmpty())
        return;
    // Shapes run one way and holes the other, so a hole's winding cancels the shape's.
    const bool reverse = (SignedArea2(points) > 0) != hole;
    // After the optional swap a shape's left sides run down the screen, which Accumulate counts as
    // positive, and its right sides run up, which it counts as negative. A hole gets the opposite
    // signs.
    for (std::size_t i = 0; i < n; ++i) {
        TFloatPoint a = points[i], b = points[(i + 1) % n];
        if (reverse)
            std::swap(a, b);
        AddEdge(a.X, a.Y, b.X, b.Y);
    }
}

void TCoverageMask::AddRect(const TFloatRect& r, bool hole)
{
    if (r.IsEmpty())
        return;
    AddContour({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}, hole);
}

std::vector<TFloatPoint> EllipsePolygon(const TFloatRect& b)
{
    const double rx = b.Width() / 2, ry = b.Height() / 2;
    const double cx = b.Left + rx, cy = b.Top + ry;
    // The larger radius decides the count, so a flat ellipse is still fine enough along its long
    // axis.
    const int n = CircleSegments(std::max(rx, ry));
    std::vector<TFloatPoint> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        p[std::size_t(i)] = {cx + rx * std::cos(t), cy + ry * std::sin(t)};
    }
    return p;
}

void TCoverageMask::AddEllipse(const TFloatRect& bounds, bool hole)
{
    if (!bounds.IsEmpty())
        AddContour(EllipsePolygon(bounds), hole);
}

void TCoverageMask::AddCircle(TFloatPoint c, double radius, bool hole)
{
    if (radius > 0)
        AddEllipse({c.X - radius, c.Y - radius, c.X + radius, c.Y + radius}, hole);
}

void TCoverageMask::AddSegment(TFloatPoint a, TFloatPoint b, double width, bool roundStart, bool roundEnd)
{
    const double h = width / 2, dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    if (!(h > 0))
        return;
    // Without a length there is no direction to build caps from. A round end still leaves a dot;
    // two square ends enclose nothing.
    if (len == 0) {
        if (roundStart || roundEnd)
            AddCircle(a, h);
        return;
    }
    // One contour: no overlap inside the piece, so its soft edges are exact.
    const double ux = dx / len, uy = dy / len;
    // Each round cap is half a circle, so it takes half the segments of a full one.
    const int n = CircleSegments(h) / 2;
    std::vector<TFloatPoint> pts;
    auto cap = [&](TFloatPoint c, double sx, double sy, bool round) {
        // From the left side (normal (-sy, sx)) around the end to the right side.
        if (!round) {
            pts.push_back({c.X - sy * h, c.Y + sx * h});
            pts.push_back({c.X + sy * h, c.Y - sx * h});
            return;
        }
        // The angle turns the normal from the left side (t = 0) through the outward direction (t =
        // pi / 2) to the right side (t = pi).
        for (int i = 0; i <= n; ++i) {
            const double t = std::numbers::pi * i / n;
            const double nx = -sy * std::cos(t) + sx * std::sin(t), ny = sx * std::cos(t) + sy * std::sin(t);
            pts.push_back({c.X + nx * h, c.Y + ny * h});
        }
    };
    // The second cap gets the reversed direction, so it starts on the side where the first one
    // ended and the points form one loop. From (0,0) to (10,0) with width 2 and square ends they
    // are (10,1), (10,-1), (0,-1), (0,1).
    cap(b, ux, uy, roundEnd);
    cap(a, -ux, -uy, roundStart);
    AddContour(pts);
}

void TCoverageMask::AddStroke(const std::vector<TFloatPoint>& path, double width)
{
    if (path.empty() || !(width > 0))
        return;
    if (path.size() == 1)
        AddCircle(path[0], width / 2);
    // Neighbouring pieces overlap in their round ends, where the winding reaches 2; Resolve clamps
    // it back to full coverage.
    for (std::size_t i = 1; i < path.size(); ++i)
        AddSegment(path[i - 1], path[i], width, true, true);
}

void TCoverageMask::AddEdge(double x0, double y0, double x1, double y1)
{
    x0 -= area_.Left;
    x1 -= area_.Left;
    y0 -= area_.Top;
    y1 -= area_.Top;
    // A horizontal edge spans no height and so adds no area. Testing the sum once is enough to
    // catch a NaN or infinity in any of the four values.
    if (y0 == y1 || !std::isfinite(x0 + x1 + y0 + y1))
        return;
    // Parts left or right of the mask are moved onto its border: they still count for the winding
    // of the pixels beside them, and cost nothing beyond.
    const double w = area_.Width();
    // The edge is cut where it crosses a side border before x is clamped; clamping the end points
    // alone would change its slope. With w = 10, the edge (-5,0)-(5,10) is cut at 0.5 into a
    // vertical piece on the border, (0,0)-(0,5), and the real piece (0,5)-(5,10).
    double ts[4] = {0, 1, 0, 0};
    int nt = 2;
    if ((x0 < 0) != (x1 < 0))
        ts[nt++] = -x0 / (x1 - x0);
    if ((x0 > w) != (x1 > w))
        ts[nt++] = (w - x0) / (x1 - x0);
    std::sort(ts, ts + nt);
    for (int i = 0; i + 1 < nt; ++i) {
        const double ta = ts[i], tb = ts[i + 1];
        if (tb <= ta)
            continue;
        const double xa = std::clamp(x0 + (x1 - x0) * ta, 0.0, w),
                     xb = std::clamp(x0 + (x1 - x0) * tb, 0.0, w);
        // The last piece ends on y1 itself, not on a recomputed value, so it meets the next edge
        // of the contour at exactly the same height.
        const double ya = y0 + (y1 - y0) * ta, yb = i + 2 == nt ? y1 : y0 + (y1 - y0) * tb;
        Accumulate(xa, ya, xb, yb);
    }
}

// Each row the edge crosses receives, in the cells it passes, the signed area between the edge and
// the cell's right side; a running sum along the row then gives every pixel's winding area.
void TCoverageMask::Accumulate(double x0, double y0, double x1, double y1)
{
    if (y0 == y1)
        return;
    // The edge is always walked downwards; dir keeps the original direction as the sign of its
    // area.
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const int height = area_.Height();
    // Sums run along rows only, so parts above or below the mask affect no pixel and can be
    // dropped, unlike parts to the side.
    if (y1 <= 0 || y0 >= height)
        return;
    const double dxdy = (x1 - x0) / (y1 - y0);
    const double ystart = std::max(y0, 0.0);
    double x = x0 + (ystart - y0) * dxdy;
    const int yend = std::min(height, int(std::ceil(y1)));
    const double maxX = area_.Width();
    for (int yi = int(std::floor(ystart)); yi < yend; ++yi) {
        float* row = cells_.data() + std::size_t(yi) * std::size_t(stride_);
        // The height of the edge inside this row: 1 for a full crossing, less in the rows where it
        // starts or ends.
        const double dy = std::min(yi + 1.0, y1) - std::max(double(yi), ystart);
        // Rounding in the repeated steps could push x slightly past the border and the writes out
        // of the row.
        const double xnext = std::clamp(x + dxdy * dy, 0.0, maxX);
        const double d = dy * dir;
        const double xa = std::min(x, xnext), xb = std::max(x, xnext);
        const int ia = int(std::floor(xa));
        const int ib = int(std::ceil(xb));
        if (ib <= ia + 1) {
            // The edge stays within one column, so its mean x decides the split. A full-height
            // edge at x = 1.25 adds 0.75 to cell 1 and 0.25 to cell 2; the running sum gives pixel
            // 1 a coverage of 0.75 and the pixels after it 1.
            const double mid = 0.5 * (xa + xb) - ia;
            row[ia] += float(d - d * mid);
            row[ia + 1] += float(d * mid);
        } else {
            // The edge crosses several columns: a0 and am are the triangles at its two ends, and s
            // is the height it gains per column. From x = 0 to 2 over a full row the cells get
            // 0.25, 0.5, 0.25, and the running sums are 0.25, 0.75, 1.
            const double s = 1.0 / (xb - xa);
            const double fa = xa - ia;
            const double a0 = 0.5 * s * (1 - fa) * (1 - fa);
            const double fb = xb - ib + 1.0;
            const double am = 0.5 * s * fb * fb;
            row[ia] += float(d * a0);
            if (ib == ia + 2) {
                row[ia + 1] += float(d * (1 - a0 - am));
            } else {
                // a1 is the running total up to cell ia + 1 and a2 the one up to ib - 2, so the
                // cell before the last receives just what makes the row add up to d.
                const double a1 = s * (1.5 - fa);
                row[ia + 1] += float(d * (a1 - a0));
                for (int xi = ia + 2; xi < ib - 1; ++xi)
                    row[xi] += float(d * s);
                const double a2 = a1 + (ib - ia - 3) * s;
                row[ib - 1] += float(d * (1 - a2 - am));
            }
            row[ib] += float(d * am);
        }
        x = xnext;
    }
}

std::vector<std::uint8_t> TCoverageMask::Resolve() const
{
    const int w = area_.Width(), h = area_.Height();
    std::vector<std::uint8_t> out(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
    for (int y = 0; y < h; ++y) {
        const float* row = cells_.data() + std::size_t(y) * std::size_t(stride_);
        std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(w);
        double acc = 0;
        for (int x = 0; x < w; ++x) {
            acc += row[x];
            // Clamping here makes overlapping shapes unite: a winding of 2 counts as 1, and a hole
            // over nothing as 0. Adding 0.5 rounds, so half coverage gives 128.
            o[x] = std::uint8_t(std::clamp(acc, 0.0, 1.0) * 255 + 0.5);
        }
    }
    return out;
}

namespace {

// dst with a marker of color laid over it: multiplied where dst is opaque, a translucent coat of
// the color where dst is transparent, so a marked transparent area still shows the mark.
TColor32 MultiplyOver(TColor32 dst, TColor32 color, double cover)
{
    constexpr double kCoat = 0.4;
    const double ad = AlphaComponent(dst) / 255.0;
    const double ta = ad + (1 - ad) * kCoat;
    // For an opaque dst this stays 1 and each channel becomes a plain mix of d and d * c. For a
    // fully transparent one it is cover * 0.4, and dividing by it below returns the marker's own
    // color, with alpha 102 at full cover.
    const double oa = (1 - cover) * ad + cover * ta;
    if (oa <= 0)
        return dst;
    auto channel = [&](int shift) {
        const double d = ((dst >> shift) & 0xFF) / 255.0, c = ((color >> shift) & 0xFF) / 255.0;
        const double t = ad * d * c + (1 - ad) * kCoat * c;  // premultiplied
        const double o = ((1 - cover) * ad * d + cover * t) / oa;
        return TColor32(std::clamp(std::lround(o * 255), 0L, 255L)) << shift;
    };
    return (TColor32(std::lround(oa * 255)) << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

void ApplyCoverage(TBitmap32& bmp, const TRect& area, const std::vector<std::uint8_t>& coverage,
                   TColor32 color, TCoverBlend blend)
{
    const int w = area.Width();
    const int x0 = std::max(area.Left, 0), x1 = std::min(area.Right, bmp.Width());
    const int y0 = std::max(area.Top, 0), y1 = std::min(area.Bottom, bmp.Height());
    const unsigned alpha = AlphaComponent(color);
    for (int y = y0; y < y1; ++y) {
        // The pointer is shifted by area.Left so that c can be indexed with the bitmap's x. The
        // row length comes from area, so coverage must hold exactly one byte per pixel of it.
        const std::uint8_t* c = coverage.data() + std::size_t(y - area.Top) * std::size_t(w) - area.Left;
        TColor32* row = bmp.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            const unsigned k = c[x];
            if (k == 0)
                continue;
            // Both modes scale the coverage by the color's own alpha. Over uses MergeReg because
            // the bitmap may be transparent: k = 128 with alpha 128 lays the color on with alpha
            // 64.
            if (blend == TCoverBlend::Multiply)
                row[x] = MultiplyOver(row[x], color, k / 255.0 * alpha / 255.0);
            else
                row[x] = MergeReg(SetAlpha(color, std::uint8_t(Div255(k * alpha))), row[x]);
        }
    }
}

}  // namespace huebench
