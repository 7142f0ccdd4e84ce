/*
 * Crops, trims, turns and mirrors 32-bit bitmaps, and recovers transparency from two captures.
 * Trimming chains three steps: TrimBackground picks a color, GetContentBounds finds what differs
 * from it, and CropBitmap cuts that out. Both quarter turns share RotateQuarter, which works in
 * place for squares and through a second buffer otherwise. Pixels are handled as packed values
 * with alpha in the top byte.
 */
#include "imaging/operations.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace huebench {

TBitmap32 CropBitmap(const TBitmap32& src, const TRect& r)
{
    TBitmap32 out;
    out.DrawMode = src.DrawMode;
    out.MasterAlpha = src.MasterAlpha;
    if (r.IsEmpty())
        return out;
    // Computed in 64 bits because the difference of two ints can overflow, as with Left
    // -2000000000 and Right 2000000000.
    const long long w = (long long)r.Right - r.Left, h = (long long)r.Bottom - r.Top;
    if (w > INT32_MAX || h > INT32_MAX)
        throw std::invalid_argument("crop rectangle too large");
    out.SetSize(int(w), int(h), 0);
    // Only the overlap with src is copied. With Left -10, Right 50 and a source 100 wide, columns
    // 0 to 49 land at columns 10 to 59 of out.
    const int left = std::max(r.Left, 0), right = std::min(r.Right, src.Width());
    const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, src.Height());
    // The left < right test matters when r lies wholly beside the image: the copy would otherwise
    // get an end before its start.
    for (int y = top; y < bottom && left < right; ++y)
        std::copy(src.ScanLine(y) + left, src.ScanLine(y) + right, out.ScanLine(y - r.Top) + (left - r.Left));
    return out;
}

namespace {

template <typename IsContent> TRect ContentBounds(const TBitmap32& bmp, IsContent isContent)
{
    const int w = bmp.Width();
    // left starts at its largest value and right at its smallest so that the first hit sets both;
    // top stays -1 until a content pixel is found.
    int left = w, right = 0, top = -1, bottom = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
        const TColor32* row = bmp.ScanLine(y);
        int x = 0;
        while (x < w) {
            if (!isContent(row[x])) {
                ++x;
                continue;
            }
            // Rows are scanned downwards, so the first hit fixes top and later ones only move
            // bottom. If right is 8 and a row has content at 3 and 9, the hit at 3 updates left,
            // the scan resumes at 8, and the hit at 9 makes right 10.
            if (top < 0)
                top = y;
            bottom = y + 1;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            // Nothing up to the right edge found so far can widen the rectangle.
            x = right;
        }
    }
    if (top < 0)
        return {};
    return {left, top, right, bottom};
}

}  // namespace

TRect GetContentBounds(const TBitmap32& bmp, TColor32 background)
{
    if (bmp.Empty())
        return {};
    if ((background >> 24) == 0)
        return ContentBounds(bmp, [](TColor32 p) { return (p >> 24) != 0; });
    // The XOR leaves bits set where the two colors differ, and the mask drops the alpha byte.
    return ContentBounds(bmp, [background](TColor32 p) { return ((p ^ background) & 0x00FFFFFFu) != 0; });
}

TColor32 TrimBackground(const TBitmap32& bmp, TTrimMode mode)
{
    if (bmp.Empty())
        return 0;
    switch (mode) {
    case TTrimMode::TopLeft:
        // A corner pixel with alpha 0 makes GetContentBounds use its alpha test, so the trim then
        // acts just as in Transparent mode.
        return bmp.Pixel(0, 0);
    case TTrimMode::BottomRight:
        return bmp.Pixel(bmp.Width() - 1, bmp.Height() - 1);
    case TTrimMode::Transparent:
        break;
    }
    return 0;
}

TRect TrimBitmap(TBitmap32& bmp, TTrimMode mode)
{
    // The returned rectangle is in the coordinates of the bitmap before the crop.
    const TRect r = GetContentBounds(bmp, TrimBackground(bmp, mode));
    if (!r.IsEmpty())
        bmp = CropBitmap(bmp, r);
    return r;
}

namespace {

// A quarter turn, clockwise or counter-clockwise.
void RotateQuarter(TBitmap32& bmp, bool clockwise)
{
    const int w = bmp.Width(), h = bmp.Height();
    TColor32* p = bmp.Bits();
    if (w == 0 || h == 0) {
        bmp.SetSize(h, w);
        return;
    }
    if (w == h) {
        // Square: rotate rings of four pixels.
        const int n = w;
        // y numbers the rings from the outside in. x stops one short of the ring's corner, which
        // belongs to the next side; going further would turn some pixels twice. The center pixel
        // of an odd size stays put.
        for (int y = 0; y < n / 2; ++y)
            for (int x = y; x < n - 1 - y; ++x) {
                // The four places are one another's images under a quarter turn. For n = 4, y = 0,
                // x = 1 they are (1, 0), (3, 1), (2, 3) and (0, 2).
                TColor32& a = p[std::size_t(y) * n + x];                    // top
                TColor32& b = p[std::size_t(x) * n + (n - 1 - y)];          // right
                TColor32& c = p[std::size_t(n - 1 - y) * n + (n - 1 - x)];  // bottom
                TColor32& d = p[std::size_t(n - 1 - x) * n + y];            // left
                if (clockwise) {
                    const TColor32 t = d;
                    d = c;
                    c = b;
                    b = a;
                    a = t;
                } else {
                    const TColor32 t = a;
                    a = b;
                    b = c;
                    c = d;
                    d = t;
                }
            }
        return;
    }
    // Otherwise a fresh buffer filled in tiles (far faster than following the permutation's cycles
    // in place); the bitmap object stays the same.
    TBitmap32 rotated;
    rotated.SetSizeUninitialized(h, w);
    TColor32* q = rotated.Bits();
    constexpr int kTile = 64;
    // Writing along a source row jumps a whole destination row per pixel, so small tiles keep the
    // touched memory close together. The tiles cover each source pixel once, which fills the
    // uninitialized buffer completely.
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int y1 = std::min(y0 + kTile, h), x1 = std::min(x0 + kTile, w);
            for (int y = y0; y < y1; ++y) {
                const TColor32* row = p + std::size_t(y) * w;
                // For w = 3, h = 2 clockwise, source pixel (2, 0) goes to index 2 * 2 + 1 = 5, the
                // last pixel of the 2 x 3 result.
                if (clockwise)
                    for (int x = x0; x < x1; ++x)
                        q[std::size_t(x) * h + (h - 1 - y)] = row[x];
                else
                    for (int x = x0; x < x1; ++x)
                        q[std::size_t(w - 1 - x) * h + y] = row[x];
            }
        }
    // Copied before the assignment, which replaces bmp as a whole.
    rotated.DrawMode = bmp.DrawMode;
    rotated.MasterAlpha = bmp.MasterAlpha;
    bmp = std::move(rotated);
}

}  // namespace

void Rotate90(TBitmap32& bmp)
{
    RotateQuarter(bmp, true);
}

void Rotate90CounterClockwise(TBitmap32& bmp)
{
    RotateQuarter(bmp, false);
}

void FlipHorz(TBitmap32& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y)
        std::reverse(bmp.ScanLine(y), bmp.ScanLine(y) + bmp.Width());
}

void FlipVert(TBitmap32& bmp)
{
    // The rows meet in the middle, so the middle row of an odd height is left alone; with height
    // 0, z is -1 and nothing runs.
    for (int y = 0, z = bmp.Height() - 1; y < z; ++y, --z)
        std::swap_ranges(bmp.ScanLine(y), bmp.ScanLine(y) + bmp.Width(), bmp.ScanLine(z));
}

void ComputeAlphaFromBackdrops(TBitmap32& overBlack, const TBitmap32& overWhite)
{
    if (overBlack.Width() != overWhite.Width() || overBlack.Height() != overWhite.Height())
        throw std::invalid_argument("the two captures differ in size");
    const std::size_t n = std::size_t(overBlack.Width()) * std::size_t(overBlack.Height());
    TColor32* b = overBlack.Bits();
    const TColor32* w = overWhite.Bits();
    for (std::size_t i = 0; i < n; ++i) {
        // A backdrop shows through by 255 - alpha, which is how much brighter red is over white
        // than over black. Red 177 over white and 50 over black give 255 - 177 + 50 = 128. The
        // clamp absorbs captures that don't match exactly.
        const int alpha = std::clamp(255 - int((w[i] >> 16) & 0xFF) + int((b[i] >> 16) & 0xFF), 0, 255);
        // With alpha 0 there is nothing to divide by, so the color seen over black is kept.
        TColor32 c = b[i] & 0x00FFFFFFu;
        if (alpha > 0) {
            const auto a = std::uint32_t(alpha);
            c = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // Over black a color appears scaled by alpha / 255, and this undoes it: 50 * 255 /
                // 128 is 99 remainder 78, which rounds to 100.
                const std::uint32_t v = ((b[i] >> shift) & 0xFF) * 255;
                std::uint32_t q = v / a;
                const std::uint32_t rem2 = 2 * (v % a);
                if (rem2 > a || (rem2 == a && (q & 1)))
                    ++q;  // nearest, halves to even
                // A channel brighter than alpha gives a quotient above 255, which would spill into
                // the next channel without the limit.
                c |= std::min<std::uint32_t>(q, 255) << shift;
            }
        }
        b[i] = c | (std::uint32_t(alpha) << 24);
    }
}

}  // namespace huebench
