/*
 * Replaces an area of a bitmap with cell means, and optionally smooths those means. PixelateArea
 * clips the area, then overwrites it cell by cell with CellMean's result. BlurArea runs
 * PixelateArea first, copies the block into a premultiplied buffer, blurs it with BoxBlur3 and
 * writes it back as ordinary colors. That order is essential, because the blur must read the means
 * and not the original pixels. Pixels outside the area are neither read nor changed.
 */
#include "imaging/redact.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace huebench {

namespace {

// round(sum / n), halves to even.
std::uint32_t DivRound(std::uint64_t sum, std::uint64_t n)
{
    // Compares twice the remainder with n to stay in integers. 5 / 2 is a tie with an even
    // quotient and gives 2, while 7 / 2 is a tie with an odd one and gives 4. n must not be 0.
    std::uint64_t q = sum / n;
    const std::uint64_t r2 = 2 * (sum % n);
    if (r2 > n || (r2 == n && (q & 1)))
        ++q;
    return std::uint32_t(q);
}

TRect Clip(const TBitmap32& bmp, const TRect& r)
{
    TRect c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, bmp.Width()),
            std::min(r.Bottom, bmp.Height())};
    // Every empty overlap becomes the zero rectangle, so a caller needs no more than an IsEmpty
    // test.
    return c.IsEmpty() ? TRect{} : c;
}

// The mean of the pixels of r (inside bmp): alpha is the plain mean, colors are weighted by alpha.
TColor32 CellMean(const TBitmap32& bmp, const TRect& r)
{
    std::uint64_t a = 0, red = 0, green = 0, blue = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const TColor32* row = bmp.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor32 c = row[x];
            const std::uint64_t al = AlphaComponent(c);
            a += al;
            // Weighting by alpha keeps the hidden color of transparent pixels out of the mean. An
            // opaque pixel with red 200 beside a fully transparent one with red 100 gives red 200
            // and alpha 128.
            red += al * RedComponent(c);
            green += al * GreenComponent(c);
            blue += al * BlueComponent(c);
        }
    }
    if (a == 0)
        return 0;  // nothing visible: no color to keep either
    // Alpha is divided by the pixel count but colors by the alpha sum, which the test above has
    // shown not to be 0.
    const std::uint64_t n = std::uint64_t(r.Width()) * std::uint64_t(r.Height());
    return (DivRound(a, n) << 24) | (DivRound(red, a) << 16) | (DivRound(green, a) << 8) | DivRound(blue, a);
}

// Three box blurs of the given radius along rows and then columns of a w x h block of premultiplied
// channel values, the block's own edge values repeated beyond it.
void BoxBlur3(std::vector<std::uint16_t>& v, int w, int h, int radius)
{
    const int n = 2 * radius + 1;
    std::vector<std::uint16_t> line(std::size_t(std::max(w, h)));
    // Blurs one channel of one row or column: start is its first value and step the distance to
    // the next. The values are copied to line first because v is overwritten while later windows
    // still need the old ones.
    auto pass = [&](std::size_t start, std::size_t step, int count) {
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = v[start + std::size_t(i) * step];
        auto at = [&](int i) { return std::uint32_t(line[std::size_t(std::clamp(i, 0, count - 1))]); };
        std::uint64_t sum = 0;
        // Fills the window centered on position 0, where indexes below 0 read the first value.
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            v[start + std::size_t(i) * step] = std::uint16_t(DivRound(sum, std::uint64_t(n)));
            sum += at(i + radius + 1);
            sum -= at(i - radius);
        }
    };
    // Repeated box blurs approach a Gaussian shape. The four interleaved channels are blurred
    // separately: neighbors in a row are 4 values apart, and those in a column w * 4.
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 4; ++c)
                pass((std::size_t(y) * std::size_t(w)) * 4 + std::size_t(c), 4, w);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                pass(std::size_t(x) * 4 + std::size_t(c), std::size_t(w) * 4, h);
    }
}

}  // namespace

void PixelateArea(TBitmap32& bmp, const TRect& area, int cell)
{
    const TRect clip = Clip(bmp, area);
    if (clip.IsEmpty())
        return;
    // A cell below 1 would divide by zero or keep the loops from advancing.
    cell = std::max(cell, 1);
    // The first cell that reaches into the clipped area, counted from the area's own corner.
    auto first = [&](int from, int origin) { return origin + (from - origin) / cell * cell; };
    // For area.Left -30, cell 12 and a clip starting at 0, the first cell begins at -30 + 24 = -6
    // and is cut to columns 0 to 5. The grid thus stays tied to the area even when its corner is
    // off the image. The long long counters can pass the int range on the last step.
    for (long long top = first(clip.Top, area.Top); top < clip.Bottom; top += cell)
        for (long long left = first(clip.Left, area.Left); left < clip.Right; left += cell) {
            const TRect r{int(std::max<long long>(left, clip.Left)), int(std::max<long long>(top, clip.Top)),
                          int(std::min<long long>(left + cell, clip.Right)),
                          int(std::min<long long>(top + cell, clip.Bottom))};
            // The mean is complete before the cell is filled, and cells don't overlap, so each
            // mean comes from pixels not yet replaced.
            const TColor32 mean = CellMean(bmp, r);
            for (int y = r.Top; y < r.Bottom; ++y)
                std::fill(bmp.ScanLine(y) + r.Left, bmp.ScanLine(y) + r.Right, mean);
        }
}

void BlurArea(TBitmap32& bmp, const TRect& area, int radius)
{
    radius = std::max(radius, 1);
    // Must run before the block is copied below, so that BoxBlur3 is given nothing finer than the
    // cell means.
    PixelateArea(bmp, area, radius);
    const TRect clip = Clip(bmp, area);
    if (clip.IsEmpty())
        return;
    const int w = clip.Width(), h = clip.Height();
    // Premultiplied, with 4 extra bits so the passes do not lose the dark, faint parts to rounding.
    std::vector<std::uint16_t> v(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const TColor32* row = bmp.ScanLine(clip.Top + y) + clip.Left;
        std::uint16_t* o = v.data() + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = AlphaComponent(row[x]);
            o[4 * x + 0] = std::uint16_t(a << 4);
            // Red 200 at alpha 128 is stored as 200 * 128 * 16 / 255 = 1606, next to an alpha of
            // 2048. The largest value, 4080, fits in 16 bits.
            o[4 * x + 1] = std::uint16_t(DivRound(std::uint64_t(RedComponent(row[x])) * a * 16, 255));
            o[4 * x + 2] = std::uint16_t(DivRound(std::uint64_t(GreenComponent(row[x])) * a * 16, 255));
            o[4 * x + 3] = std::uint16_t(DivRound(std::uint64_t(BlueComponent(row[x])) * a * 16, 255));
        }
    }
    BoxBlur3(v, w, h, radius);
    for (int y = 0; y < h; ++y) {
        TColor32* row = bmp.ScanLine(clip.Top + y) + clip.Left;
        const std::uint16_t* p = v.data() + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a16 = p[4 * x];
            // Skips the division by alpha for pixels that are fully transparent after the blur.
            if (a16 == 0) {
                row[x] = 0;
                continue;
            }
            // Reverses the premultiplication: 1606 * 255 / 2048 rounds to 200. Color and alpha
            // were rounded separately, so the result is limited to 255 to keep it inside its byte.
            auto un = [&](int c) {
                return std::min<std::uint32_t>(DivRound(std::uint64_t(p[4 * x + c]) * 255, a16), 255);
            };
            // Alpha drops its 4 extra bits by a rounded division, so 4080 becomes 255 again.
            row[x] = (DivRound(a16, 16) << 24) | (un(1) << 16) | (un(2) << 8) | un(3);
        }
    }
}

}  // namespace huebench
