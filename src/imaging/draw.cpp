/*
 * Implements integer color blending and clipped drawing of fills, lines and bitmaps. Drawing calls
 * first reduce their coordinates to a rectangle inside the target, through Intersect, LineRect or
 * ClipTransfer, and then write rows without further checks; slanted lines instead test each pixel.
 * Pixels are either replaced or passed through BlendReg, while MergeReg serves callers whose
 * background may be transparent. Apart from the bitmaps passed in, no state is kept between calls.
 */
#include "imaging/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace huebench {

namespace {

// Rectangles that do not meet would give a negative width or height; they become the default empty
// rectangle, so callers can loop over the result without a test of their own.
TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

// The pixels from (x1, y1) to (x2, y2), both included, clipped to the bitmap.
TRect LineRect(const TBitmap32& bmp, int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Clip before adding 1 so that INT_MAX end points cannot overflow.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, bmp.Width() - 1);
    y2 = std::min(y2, bmp.Height() - 1);
    if (x1 > x2 || y1 > y2)
        return {};
    // The included end points become the excluded right and bottom that the fill loops expect.
    return {x1, y1, x2 + 1, y2 + 1};
}

// Does no clipping, so r must already lie inside the bitmap.
template <typename Op> void ForEachInRect(TBitmap32& bmp, const TRect& r, Op op)
{
    for (int y = r.Top; y < r.Bottom; ++y) {
        TColor32* row = bmp.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x)
            op(row[x]);
    }
}

// Steps from one end to the other and calls plot once per pixel, both ends included; equal ends
// give one call. From (0,0) to (3,1) it plots (0,0), (1,0), (2,1), (3,1).
template <typename Plot> void Bresenham(int x1, int y1, int x2, int y2, Plot plot)
{
    // 64-bit so that far-away end points cannot overflow the error term.
    long long x = x1, y = y1;
    // dy is kept negative, so err can take both step costs by addition. The casts come before the
    // subtraction, which could overflow in int.
    const long long dx = std::llabs((long long)x2 - x1), dy = -std::llabs((long long)y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
        plot(x, y);
        if (x == x2 && y == y2)
            break;
        // One pass may step in x, in y or in both, which makes a diagonal move; both tests
        // therefore use the same e2, taken before err changes.
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

// --- Color arithmetic ---------------------------------------------------------------------------

TColor32 BlendReg(TColor32 f, TColor32 b)
{
    // The weights a and 255 - a add up to 255, so each sum stays within the range Div255 is exact
    // for and no channel can spill into its neighbour.
    const std::uint32_t a = AlphaComponent(f);
    if (a == 0)
        return b;
    if (a == 255)
        return f;
    const std::uint32_t na = 255 - a;
    const std::uint32_t r = Div255(RedComponent(f) * a + RedComponent(b) * na);
    const std::uint32_t g = Div255(GreenComponent(f) * a + GreenComponent(b) * na);
    const std::uint32_t bl = Div255(BlueComponent(f) * a + BlueComponent(b) * na);
    const std::uint32_t al = a + Div255(AlphaComponent(b) * na);
    return (al << 24) | (r << 16) | (g << 8) | bl;
}

TColor32 BlendRegMaster(TColor32 f, TColor32 b, std::uint8_t master)
{
    if (master == 255)
        return BlendReg(f, b);
    // Only the alpha is scaled: alpha 200 with master 128 blends as alpha 100.
    return BlendReg(SetAlpha(f, std::uint8_t(Div255(AlphaComponent(f) * std::uint32_t(master)))), b);
}

TColor32 MergeReg(TColor32 f, TColor32 b)
{
    const std::uint32_t a = AlphaComponent(f);
    if (a == 0)
        return b;
    // With a transparent B its weight would be 0 and the mix would return F's color anyway.
    if (a == 255 || AlphaComponent(b) == 0)
        return f;
    // Weights in 1/255ths of a pixel: F covers a, B shows through on the rest of its own coverage.
    const std::uint32_t wf = a * 255, wb = AlphaComponent(b) * (255 - a), total = wf + wb;
    auto mix = [&](std::uint32_t cf, std::uint32_t cb) { return (cf * wf + cb * wb + total / 2) / total; };
    return (Div255(total) << 24) | (mix(RedComponent(f), RedComponent(b)) << 16) |
           (mix(GreenComponent(f), GreenComponent(b)) << 8) | mix(BlueComponent(f), BlueComponent(b));
}

TColor32 CombineReg(TColor32 x, TColor32 y, std::uint8_t w)
{
    if (w == 255)
        return x;
    if (w == 0)
        return y;
    const std::uint32_t nw = 255 - std::uint32_t(w);
    TColor32 r = 0;
    // Alpha is the fourth byte and is weighted like the colors, not used as a weight itself.
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t cx = (x >> shift) & 0xFF, cy = (y >> shift) & 0xFF;
        r |= Div255(cx * w + cy * nw) << shift;
    }
    return r;
}

std::uint8_t Intensity(TColor32 c)
{
    // 0.299, 0.587, 0.114 in thousandths; the sum of the weights is 1000.
    return std::uint8_t((RedComponent(c) * 299u + GreenComponent(c) * 587u + BlueComponent(c) * 114u + 500u) /
                        1000u);
}

TColor32 Grayscale(TColor32 c)
{
    const TColor32 i = Intensity(c);
    return (c & 0xFF000000u) | (i << 16) | (i << 8) | i;
}

// --- Fills and lines ----------------------------------------------------------------------------

void FillRect(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c)
{
    const TRect r = Intersect({x1, y1, x2, y2}, bmp.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(bmp.ScanLine(y) + r.Left, bmp.ScanLine(y) + r.Right, c);
}

void FillRect(TBitmap32& bmp, const TRect& r, TColor32 c)
{
    FillRect(bmp, r.Left, r.Top, r.Right, r.Bottom, c);
}

void FillRectBlend(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c)
{
    // The two extreme alphas skip the blending: 255 amounts to a replacing fill and 0 leaves the
    // pixels as they are.
    if (AlphaComponent(c) == 255)
        return FillRect(bmp, x1, y1, x2, y2, c);
    if (AlphaComponent(c) == 0)
        return;
    ForEachInRect(bmp, Intersect({x1, y1, x2, y2}, bmp.BoundsRect()),
                  [c](TColor32& p) { p = BlendReg(c, p); });
}

void Clear(TBitmap32& bmp, TColor32 c)
{
    // Treats the bitmap as one run of width * height pixels, which relies on rows being stored
    // without gaps.
    std::fill(bmp.Bits(), bmp.Bits() + std::size_t(bmp.Width()) * std::size_t(bmp.Height()), c);
}

void HorzLine(TBitmap32& bmp, int x1, int y, int x2, TColor32 c)
{
    // LineRect accepts the ends in either order and clips them, so the line is just a fill one row
    // high.
    FillRect(bmp, LineRect(bmp, x1, y, x2, y), c);
}

void HorzLineBlend(TBitmap32& bmp, int x1, int y, int x2, TColor32 c)
{
    ForEachInRect(bmp, LineRect(bmp, x1, y, x2, y), [c](TColor32& p) { p = BlendReg(c, p); });
}

void VertLine(TBitmap32& bmp, int x, int y1, int y2, TColor32 c)
{
    FillRect(bmp, LineRect(bmp, x, y1, x, y2), c);
}

void VertLineBlend(TBitmap32& bmp, int x, int y1, int y2, TColor32 c)
{
    ForEachInRect(bmp, LineRect(bmp, x, y1, x, y2), [c](TColor32& p) { p = BlendReg(c, p); });
}

void Line(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c)
{
    if (y1 == y2)
        return HorzLine(bmp, x1, y1, x2, c);
    if (x1 == x2)
        return VertLine(bmp, x1, y1, y2, c);
    // The walk covers the whole line, also its part outside the bitmap, so its cost follows the
    // line's length. Positions are tested in 64 bits before they are narrowed to int.
    const long long w = bmp.Width(), h = bmp.Height();
    Bresenham(x1, y1, x2, y2, [&](long long x, long long y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            bmp.SetPixel(int(x), int(y), c);
    });
}

void LineBlend(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c)
{
    if (y1 == y2)
        return HorzLineBlend(bmp, x1, y1, x2, c);
    if (x1 == x2)
        return VertLineBlend(bmp, x1, y1, y2, c);
    const long long w = bmp.Width(), h = bmp.Height();
    // Blending reads the pixel back, so it matters that a position is visited only once; a second
    // visit would darken or tint it again.
    Bresenham(x1, y1, x2, y2, [&](long long x, long long y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            bmp.SetPixel(int(x), int(y), BlendReg(c, bmp.Pixel(int(x), int(y))));
    });
}

void FrameRect(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c)
{
    // HorzLine and VertLine swap reversed ends, so without this test an empty rectangle such as x1
    // = x2 = 5 would still draw columns 4 and 5.
    if (x2 <= x1 || y2 <= y1)
        return;
    // The corners belong to two lines each. That is harmless as long as the pixels are replaced
    // and not blended.
    HorzLine(bmp, x1, y1, x2 - 1, c);
    HorzLine(bmp, x1, y2 - 1, x2 - 1, c);
    VertLine(bmp, x1, y1, y2 - 1, c);
    VertLine(bmp, x2 - 1, y1, y2 - 1, c);
}

void FillVGradient(TBitmap32& bmp, int x1, int y1, int x2, int y2, TColor32 c1, TColor32 c2)
{
    if (c1 == c2)
        return FillRect(bmp, x1, y1, x2, y2, c1);
    // Also keeps span from being 0 in the division below.
    if (y2 <= y1)
        return;
    const long long span = (long long)y2 - y1;
    const TRect r = Intersect({x1, y1, x2, y2}, bmp.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        // The weight is taken from the unclipped y1 and y2, so cutting off part of the rectangle
        // does not shift the colors. Four rows get the weights 0, 63, 127 and 191.
        const auto w = std::uint8_t(((long long)y - y1) * 255 / span);
        std::fill(bmp.ScanLine(y) + r.Left, bmp.ScanLine(y) + r.Right, CombineReg(c2, c1, w));
    }
}

// --- Bitmap onto bitmap -------------------------------------------------------------------------

namespace {

// Clips srcRect to src and the placement at (x, y) to dst. Returns the source rectangle that is
// actually drawn and moves (x, y) to where its top-left lands.
TRect ClipTransfer(const TBitmap32& dst, int& x, int& y, const TBitmap32& src, const TRect& srcRect)
{
    TRect s = Intersect(srcRect, src.BoundsRect());
    if (s.IsEmpty())
        return {};
    // Whatever was cut from the source's left or top moves the target by the same amount:
    // srcRect.Left = -3 with x = 10 starts drawing at 13. 64 bits keep the addition from
    // overflowing.
    long long dx = (long long)x + (s.Left - srcRect.Left), dy = (long long)y + (s.Top - srcRect.Top);
    // Trim the parts that fall left of / above dst.
    if (dx < 0) {
        // Limited to the width, so a source wholly left of dst ends up empty instead of reversed.
        // With x = -5 the first five source columns are skipped.
        s.Left += int(std::min<long long>(-dx, s.Width()));
        dx = 0;
    }
    if (dy < 0) {
        s.Top += int(std::min<long long>(-dy, s.Height()));
        dy = 0;
    }
    // On this and the other early return x and y keep the caller's values, so they are valid only
    // with a rectangle that is not empty.
    if (s.IsEmpty() || dx >= dst.Width() || dy >= dst.Height())
        return {};
    s.Right = int(std::min<long long>(s.Right, s.Left + (dst.Width() - dx)));
    s.Bottom = int(std::min<long long>(s.Bottom, s.Top + (dst.Height() - dy)));
    x = int(dx);
    y = int(dy);
    return s;
}

}  // namespace

void DrawBitmap(TBitmap32& dst, int x, int y, const TBitmap32& src)
{
    DrawBitmap(dst, x, y, src, src.BoundsRect());
}

void DrawBitmap(TBitmap32& dst, int x, int y, const TBitmap32& src, const TRect& srcRect)
{
    // In this mode the pixels' alpha and MasterAlpha play no part in the drawing.
    if (src.DrawMode == TDrawMode::dmOpaque)
        return CopyRect(dst, x, y, src, srcRect);
    const TRect s = ClipTransfer(dst, x, y, src, srcRect);
    if (s.IsEmpty() || src.MasterAlpha == 0)
        return;
    for (int row = 0; row < s.Height(); ++row) {
        const TColor32* from = src.ScanLine(s.Top + row) + s.Left;
        TColor32* to = dst.ScanLine(y + row) + x;
        for (int i = 0; i < s.Width(); ++i)
            to[i] = BlendRegMaster(from[i], to[i], src.MasterAlpha);
    }
}

void CopyRect(TBitmap32& dst, int x, int y, const TBitmap32& src, const TRect& srcRect)
{
    const TRect s = ClipTransfer(dst, x, y, src, srcRect);
    if (s.IsEmpty())
        return;
    if (&dst == &src) {
        // Overlapping copy within one bitmap: walk rows in the safe direction.
        const bool down = y > s.Top;
        // When the target lies lower, rows are copied bottom up; top down, moving rows 0 to 9 by
        // one would overwrite row 1 before it was read. Overlap within a row is left to memmove,
        // which allows it.
        for (int i = 0; i < s.Height(); ++i) {
            const int row = down ? s.Height() - 1 - i : i;
            std::memmove(dst.ScanLine(y + row) + x, src.ScanLine(s.Top + row) + s.Left,
                         std::size_t(s.Width()) * sizeof(TColor32));
        }
        return;
    }
    for (int row = 0; row < s.Height(); ++row)
        std::copy_n(src.ScanLine(s.Top + row) + s.Left, s.Width(), dst.ScanLine(y + row) + x);
}

void StretchRect(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect)
{
    if (dstRect.IsEmpty() || srcRect.IsEmpty())
        return;
    const TRect d = Intersect(dstRect, dst.BoundsRect());
    const long long dw = dstRect.Width(), dh = dstRect.Height();
    const long long sw = srcRect.Width(), sh = srcRect.Height();
    for (int y = d.Top; y < d.Bottom; ++y) {
        // Maps the centre of the target row, (i + 0.5) * sh / dh, in whole numbers by doubling
        // both sides. Stretching 2 rows to 4 reads 0, 0, 1, 1; shrinking 4 to 2 reads 1 and 3. The
        // unclipped dstRect is used, so clipping does not shift the picture.
        const long long sy = srcRect.Top + ((2LL * (y - dstRect.Top) + 1) * sh) / (2 * dh);
        if (sy < 0 || sy >= src.Height())
            continue;
        const TColor32* from = src.ScanLine(int(sy));
        TColor32* to = dst.ScanLine(y);
        for (int x = d.Left; x < d.Right; ++x) {
            const long long sx = srcRect.Left + ((2LL * (x - dstRect.Left) + 1) * sw) / (2 * dw);
            // srcRect may reach outside src; target pixels that map there keep their old value.
            if (sx >= 0 && sx < src.Width())
                to[x] = from[sx];
        }
    }
}

TBitmap32 GrayscaleCopy(const TBitmap32& src)
{
    TBitmap32 out(src.Width(), src.Height());
    out.DrawMode = src.DrawMode;
    out.MasterAlpha = src.MasterAlpha;
    const std::size_t n = std::size_t(src.Width()) * std::size_t(src.Height());
    // Walks the pixels of both bitmaps as one run, which works because they have the same size.
    std::transform(src.Bits(), src.Bits() + n, out.Bits(), Grayscale);
    return out;
}

}  // namespace huebench
