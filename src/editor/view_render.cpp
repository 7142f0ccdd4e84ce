#include "editor/view_render.h"

#include "editor/zoom_model.h"
#include "imaging/draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace huebench {

namespace {

// A footprint of up to MaxTaps source pixels a side is averaged whole; a larger one is sampled at
// MaxTaps evenly spaced points. Every sampled row is read whole from memory, so the number of rows
// read decides the speed of a strongly reduced view: from a footprint of SingleRowFootprint rows on,
// one row is read per screen row and sampled at MaxTaps * MaxTaps points across, which halves the
// memory traffic and keeps the number of samples per screen pixel.
constexpr int MaxTaps = 2;
constexpr int MaxSamples = MaxTaps * MaxTaps;
constexpr int SingleRowFootprint = 8;
constexpr int PrefetchAhead = 32;  // screen pixels

// Division by d (at most 255 * 16) rounded to nearest, as a multiplication.
struct TDivider {
    std::uint64_t Inv = 0;
    std::uint32_t Half = 0;
    void Set(std::uint32_t d)
    {
        Inv = ((std::uint64_t(1) << 40) + d - 1) / d;
        Half = d / 2;
    }
    std::uint32_t operator()(std::uint32_t v) const
    {
        return std::uint32_t((std::uint64_t(v + Half) * Inv) >> 40);
    }
};

// One axis of a reduction: for each buffer pixel, the source pixels it averages.
struct TTaps {
    std::vector<int> First;  // index into Pos, one more entry than pixels
    std::vector<int> Pos;
    void Build(int from, int to, int origin, int displayed, int source, int maxTaps)
    {
        First.assign(1, 0);
        Pos.clear();
        for (int v = from; v < to; ++v) {
            const int a = int(std::int64_t(v - origin) * source / displayed);
            const int b = std::max(a + 1, int(std::int64_t(v + 1 - origin) * source / displayed));
            const int n = b - a;
            if (n <= maxTaps) {
                for (int k = a; k < b; ++k)
                    Pos.push_back(k);
            } else {
                for (int k = 0; k < maxTaps; ++k)
                    Pos.push_back(a + int(std::int64_t(2 * k + 1) * n / (2 * maxTaps)));
            }
            First.push_back(int(Pos.size()));
        }
    }
    int Count(int i) const { return First[i + 1] - First[i]; }
};

// F over an opaque B by F's alpha, rounded as Div255 does; branch-free, red and blue side by side.
inline TColor32 BlendOver(TColor32 c, TColor32 bg)
{
    const std::uint32_t a = c >> 24, na = 255 - a;
    std::uint32_t rb = (c & 0x00FF00FFu) * a + (bg & 0x00FF00FFu) * na + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((c >> 8) & 0xFFu) * a + ((bg >> 8) & 0xFFu) * na + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (g << 8);
}

struct TJob {
    TBitmap32* Buffer;
    const TBitmap32* Image;
    TViewRenderParams P;
    int X0, X1, Y0, Y1;                    // the visible part of the image rect
    int OriginX, OriginY;                  // checkerboard origin
    std::vector<std::uint8_t> CheckerCol;  // per visible column: the square's column parity
    TTaps ColTaps;                         // reduction only
    std::vector<int> ColMap;               // enlargement only
    int RowTaps = MaxTaps;                 // reduction only: sampled rows per screen row

    int CheckerRow(int y) const { return ((y - OriginY) / P.CheckerSquare) & 1; }
    TColor32 CheckerAt(int i, int rowParity) const
    {
        return (CheckerCol[i] ^ rowParity) ? CheckerWhite : CheckerGray;
    }

    void Enlarged(int y0, int y1) const
    {
        const TRect& r = P.ImageRect;
        const int w = X1 - X0;
        const bool identity = r.Width() == Image->Width();
        int prevSy = -1, prevParity = -1;
        TColor32* prevRow = nullptr;
        for (int y = y0; y < y1; ++y) {
            TColor32* d = Buffer->ScanLine(y) + X0;
            const int sy = int(std::int64_t(y - r.Top) * Image->Height() / r.Height());
            const int parity = P.Blended ? CheckerRow(y) : 0;
            if (sy == prevSy && parity == prevParity) {
                std::memcpy(d, prevRow, std::size_t(w) * sizeof(TColor32));
                continue;
            }
            const TColor32* s = Image->ScanLine(sy);
            if (!P.Blended) {
                if (identity) {
                    const TColor32* from = s + (X0 - r.Left);
                    for (int i = 0; i < w; ++i)
                        d[i] = from[i] | 0xFF000000u;
                } else {
                    for (int i = 0; i < w; ++i)
                        d[i] = s[ColMap[i]] | 0xFF000000u;
                }
            } else {
                for (int i = 0; i < w; ++i)
                    d[i] = BlendOver(s[ColMap[i]], CheckerAt(i, parity));
            }
            prevSy = sy;
            prevParity = parity;
            prevRow = d;
        }
    }

    void Reduced(int y0, int y1) const
    {
        const TRect& r = P.ImageRect;
        const int w = X1 - X0;
        TTaps rows;
        rows.Build(y0, y1, r.Top, r.Height(), Image->Height(), RowTaps);
        std::vector<std::uint32_t> acc(std::size_t(w) * 4);
        TDivider div[MaxSamples + 1];
        for (int n = 1; n <= MaxSamples; ++n)
            div[n].Set(P.Blended ? 255u * unsigned(n) : unsigned(n));
        // Every pixel takes MaxSamples samples across (a strong reduction): no per-pixel counts.
        const bool allSampled = ColTaps.Pos.size() == std::size_t(w) * MaxSamples;
        for (int y = y0; y < y1; ++y) {
            const int ry = y - y0;
            if (allSampled && rows.Count(ry) == 1) {
                SampledRow(Image->ScanLine(rows.Pos[std::size_t(rows.First[ry])]), Buffer->ScanLine(y) + X0, w,
                           y, div[MaxSamples]);
                continue;
            }
            std::fill(acc.begin(), acc.end(), 0u);
            for (int t = rows.First[ry]; t < rows.First[ry + 1]; ++t) {
                const TColor32* s = Image->ScanLine(rows.Pos[t]);
                std::uint32_t* a = acc.data();
                const int* first = ColTaps.First.data();
                const int* pos = ColTaps.Pos.data();
                // Red and blue add up side by side in one word (at most MaxSamples * 255 each, so
                // neither reaches the other's bits); weighted by alpha, in two halves of a 64-bit word.
                if (!P.Blended) {
                    for (int i = 0; i < w; ++i, a += 4) {
                        std::uint32_t rb = 0, g = 0;
                        for (int k = first[i]; k < first[i + 1]; ++k) {
                            const TColor32 c = s[pos[k]];
                            rb += c & 0x00FF00FFu;
                            g += c & 0x0000FF00u;
                        }
                        a[1] += rb >> 16;
                        a[2] += g >> 8;
                        a[3] += rb & 0xFFFFu;
                    }
                } else {
                    for (int i = 0; i < w; ++i, a += 4) {
                        std::uint64_t rb = 0;
                        std::uint32_t sa = 0, g = 0;
                        for (int k = first[i]; k < first[i + 1]; ++k) {
                            const TColor32 c = s[pos[k]];
                            const std::uint32_t al = c >> 24;
                            sa += al;
                            rb += ((std::uint64_t(c & 0x00FF0000u) << 16) | (c & 0xFFu)) * al;
                            g += ((c >> 8) & 0xFFu) * al;
                        }
                        a[0] += sa;
                        a[1] += std::uint32_t(rb >> 32);
                        a[2] += g;
                        a[3] += std::uint32_t(rb);
                    }
                }
            }
            TColor32* d = Buffer->ScanLine(y) + X0;
            const int nRows = rows.Count(ry);
            const std::uint32_t* a = acc.data();
            if (!P.Blended) {
                for (int i = 0; i < w; ++i, a += 4) {
                    const TDivider& q = div[ColTaps.Count(i) * nRows];
                    d[i] = 0xFF000000u | (q(a[1]) << 16) | (q(a[2]) << 8) | q(a[3]);
                }
            } else {
                const int parity = CheckerRow(y);
                for (int i = 0; i < w; ++i, a += 4) {
                    const int n = ColTaps.Count(i) * nRows;
                    const TDivider& q = div[n];
                    const TColor32 bg = CheckerAt(i, parity);
                    const std::uint32_t rest = 255u * unsigned(n) - a[0];
                    d[i] = 0xFF000000u | (q(a[1] + ((bg >> 16) & 0xFF) * rest) << 16) |
                           (q(a[2] + ((bg >> 8) & 0xFF) * rest) << 8) | q(a[3] + (bg & 0xFF) * rest);
                }
            }
        }
    }

    // One screen row of a strong reduction: one image row, MaxSamples (four) samples per pixel, the
    // same rounding as the general path (for four samples the opaque average is (sum + 2) / 4).
    void SampledRow(const TColor32* s, TColor32* d, int w, int y, const TDivider& q) const
    {
        static_assert(MaxSamples == 4);
        const int* p = ColTaps.Pos.data();
        if (!P.Blended) {
            for (int i = 0; i < w; ++i, p += 4) {
                const TColor32 c0 = s[p[0]], c1 = s[p[1]], c2 = s[p[2]], c3 = s[p[3]];
                const std::uint32_t rb = (c0 & 0x00FF00FFu) + (c1 & 0x00FF00FFu) + (c2 & 0x00FF00FFu) +
                                         (c3 & 0x00FF00FFu) + 0x00020002u;
                const std::uint32_t g =
                    (c0 & 0x0000FF00u) + (c1 & 0x0000FF00u) + (c2 & 0x0000FF00u) + (c3 & 0x0000FF00u) + 0x200u;
                d[i] = 0xFF000000u | ((rb >> 2) & 0x00FF00FFu) | ((g >> 2) & 0x0000FF00u);
            }
            return;
        }
        // Red, green and blue side by side in 21-bit fields of one 64-bit word: four alpha-weighted
        // samples plus the background's share stay below 4 * 255 * 255 + 255 * 1020 < 2^21.
        const auto spread = [](TColor32 c) {
            return (std::uint64_t(c & 0x00FF0000u) << 26) | (std::uint64_t(c & 0x0000FF00u) << 13) | (c & 0xFFu);
        };
        const int parity = CheckerRow(y);
        const std::uint64_t squares[2] = {spread(CheckerGray), spread(CheckerWhite)};  // as CheckerAt
        for (int i = 0; i < w; ++i, p += 4) {
            // Each pixel does enough arithmetic that the processor cannot run far ahead to the next
            // reads on its own: ask for the image row a few pixels ahead.
            if (i + PrefetchAhead < w)
                __builtin_prefetch(s + p[4 * PrefetchAhead]);
            // The four reads first, so that they wait for memory together.
            const TColor32 c0 = s[p[0]], c1 = s[p[1]], c2 = s[p[2]], c3 = s[p[3]];
            const std::uint32_t sa = (c0 >> 24) + (c1 >> 24) + (c2 >> 24) + (c3 >> 24);
            std::uint64_t sum = spread(c0) * (c0 >> 24) + spread(c1) * (c1 >> 24) + spread(c2) * (c2 >> 24) +
                                spread(c3) * (c3 >> 24);
            sum += squares[CheckerCol[std::size_t(i)] ^ parity] * (4u * 255u - sa);
            d[i] = 0xFF000000u | (q(std::uint32_t(sum >> 42)) << 16) | (q(std::uint32_t(sum >> 21) & 0x1FFFFFu) << 8) |
                   q(std::uint32_t(sum) & 0x1FFFFFu);
        }
    }
};

}  // namespace

void RenderImageView(TBitmap32& buffer, const TBitmap32& image, const TViewRenderParams& params)
{
    const int bw = buffer.Width(), bh = buffer.Height();
    TRect clip = params.Clip.IsEmpty() ? buffer.BoundsRect() : params.Clip;
    clip = {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, bw),
            std::min(clip.Bottom, bh)};
    if (clip.IsEmpty())
        return;
    const TRect& r = params.ImageRect;
    TJob job{&buffer,
             &image,
             params,
             std::max(r.Left, clip.Left),
             std::min(r.Right, clip.Right),
             std::max(r.Top, clip.Top),
             std::min(r.Bottom, clip.Bottom),
             0,
             0,
             {},
             {},
             {}};
    job.P.CheckerSquare = std::max(1, params.CheckerSquare);
    if (image.Empty() || r.IsEmpty() || job.X0 >= job.X1 || job.Y0 >= job.Y1) {
        FillRect(buffer, clip, params.Background);
        return;
    }
    // The background only where the image leaves room.
    FillRect(buffer, clip.Left, clip.Top, clip.Right, job.Y0, params.Background);
    FillRect(buffer, clip.Left, job.Y1, clip.Right, clip.Bottom, params.Background);
    FillRect(buffer, clip.Left, job.Y0, job.X0, job.Y1, params.Background);
    FillRect(buffer, job.X1, job.Y0, clip.Right, job.Y1, params.Background);

    const int w = job.X1 - job.X0;
    const int period = 2 * job.P.CheckerSquare;
    job.OriginX = CheckerOrigin(r.Left, period);
    job.OriginY = CheckerOrigin(r.Top, period);
    if (params.Blended) {
        job.CheckerCol.resize(std::size_t(w));
        for (int i = 0; i < w; ++i)
            job.CheckerCol[i] = std::uint8_t(((job.X0 + i - job.OriginX) / job.P.CheckerSquare) & 1);
    }
    const bool reduced = params.Draft && r.Width() < image.Width();
    std::int64_t work;
    if (reduced) {
        const bool singleRow = std::int64_t(image.Height()) >= std::int64_t(SingleRowFootprint) * r.Height();
        job.RowTaps = singleRow ? 1 : MaxTaps;
        job.ColTaps.Build(job.X0, job.X1, r.Left, r.Width(), image.Width(), MaxSamples / job.RowTaps);
        work = std::int64_t(job.ColTaps.Pos.size()) * (job.Y1 - job.Y0) * 4;
    } else {
        job.ColMap.resize(std::size_t(w));
        for (int i = 0; i < w; ++i)
            job.ColMap[i] = int(std::int64_t(job.X0 + i - r.Left) * image.Width() / r.Width());
        work = std::int64_t(w) * (job.Y1 - job.Y0);
    }

    const auto run = [&job, reduced](int y0, int y1) {
        if (reduced)
            job.Reduced(y0, y1);
        else
            job.Enlarged(y0, y1);
    };
    // A second thread pays off only for a few hundred thousand pixels' worth of work.
    int threads = params.Threads > 0 ? params.Threads : (work > 400000 ? 2 : 1);
    threads = std::clamp(threads, 1, std::max(1, job.Y1 - job.Y0));
    if (threads == 1) {
        run(job.Y0, job.Y1);
        return;
    }
    std::vector<std::thread> workers;
    const int rows = job.Y1 - job.Y0;
    for (int t = 0; t < threads; ++t) {
        const int y0 = job.Y0 + int(std::int64_t(rows) * t / threads);
        const int y1 = job.Y0 + int(std::int64_t(rows) * (t + 1) / threads);
        if (t == threads - 1) {
            run(y0, y1);
            break;
        }
        try {
            workers.emplace_back(run, y0, y1);
        } catch (...) {
            run(y0, y1);  // no thread to be had: draw that band here
        }
    }
    for (std::thread& t : workers)
        t.join();
}

}  // namespace huebench

namespace huebench {

const TBitmap32& TImageLayerCache::Render(const TBitmap32& image, std::uint64_t imageVersion, int width,
                                          int height, const TViewRenderParams& params)
{
    TViewRenderParams p = params;
    p.Clip = {};
    const bool sameSize = layer_.Width() == width && layer_.Height() == height;
    const bool sameLook = valid_ && sameSize && imageVersion == version_ && p.Blended == last_.Blended &&
                          p.CheckerSquare == last_.CheckerSquare && p.Background == last_.Background &&
                          p.Draft == last_.Draft && p.ImageRect.Width() == last_.ImageRect.Width() &&
                          p.ImageRect.Height() == last_.ImageRect.Height();
    const int dx = p.ImageRect.Left - last_.ImageRect.Left, dy = p.ImageRect.Top - last_.ImageRect.Top;
    if (sameLook && dx == 0 && dy == 0)
        return layer_;
    if (!sameSize)
        layer_.SetSizeUninitialized(width, height);
    last_ = p;
    version_ = imageVersion;
    valid_ = true;
    if (!sameLook || std::abs(dx) >= width || std::abs(dy) >= height) {
        RenderImageView(layer_, image, p);
        return layer_;
    }
    // A scroll: what stays visible moves along, only the uncovered strips are drawn.
    const std::size_t rowBytes = std::size_t(width - std::abs(dx)) * sizeof(TColor32);
    const int srcX = dx < 0 ? -dx : 0, dstX = dx > 0 ? dx : 0;
    if (dy > 0) {
        for (int y = height - 1; y >= dy; --y)
            std::memmove(layer_.ScanLine(y) + dstX, layer_.ScanLine(y - dy) + srcX, rowBytes);
    } else {
        for (int y = 0; y < height + dy; ++y)
            std::memmove(layer_.ScanLine(y) + dstX, layer_.ScanLine(y - dy) + srcX, rowBytes);
    }
    if (dy != 0) {
        p.Clip = dy > 0 ? TRect{0, 0, width, dy} : TRect{0, height + dy, width, height};
        RenderImageView(layer_, image, p);
    }
    if (dx != 0) {
        p.Clip = dx > 0 ? TRect{0, 0, dx, height} : TRect{width + dx, 0, width, height};
        RenderImageView(layer_, image, p);
    }
    return layer_;
}

}  // namespace huebench
