// The separable resampler: weight tables and the band driver (the row filters are in
// resample_scalar.cpp and resample_avx2.cpp).
#include "imaging/resample_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

namespace huebench {

namespace resample {

namespace {

// The taps of the destination pixel centred on source position c: the fixed-point weights in q,
// the first source pixel they apply to returned. acc is scratch space.
int PixelTaps(double c, int srcSize, const TKernelInfo& kernel, double stretch, double support,
              std::vector<double>& acc, std::vector<std::int16_t>& q)
{
    const int lo = int(std::floor(c - support));
    const int hi = int(std::ceil(c + support));
    const int base = std::clamp(lo, 0, srcSize - 1);
    const int top = std::clamp(hi, 0, srcSize - 1);
    acc.assign(std::size_t(top - base + 1), 0.0);
    for (int j = lo; j <= hi; ++j)
        acc[std::size_t(std::clamp(j, 0, srcSize - 1) - base)] += kernel.Weight((j - c) / stretch);

    int a = 0, b = int(acc.size()) - 1;
    while (a <= b && acc[a] == 0.0)
        ++a;
    while (b >= a && acc[b] == 0.0)
        --b;
    double total = 0.0;
    for (int k = a; k <= b; ++k)
        total += acc[k];
    if (a > b || std::abs(total) < 1e-9) {
        // Nothing under the kernel: take the nearest pixel.
        q.assign(1, std::int16_t(1 << kWeightBits));
        return std::clamp(int(std::nearbyint(c)), 0, srcSize - 1);
    }
    q.resize(std::size_t(b - a + 1));
    // Round the running sum, not each weight: the weights then add up to exactly one and each is
    // within one unit of its true value, even when a strong reduction spreads one pixel over
    // thousands of taps.
    double running = 0.0;
    int given = 0;
    for (int k = a; k <= b; ++k) {
        running += acc[k] / total * (1 << kWeightBits);
        const int upTo = k == b ? (1 << kWeightBits) : int(std::nearbyint(running));
        q[k - a] = std::int16_t(std::clamp(upTo - given, -32768, 32767));
        given += q[k - a];
    }
    return base + a;
}

// The common number of taps and each window's start (in start), given each pixel's own first tap
// and tap count. Windows must start in non-decreasing order (the vertical pass streams rows
// through a ring), but trimming zero weights can make one window start after the next (an exact
// hit on a source pixel needs one tap): windows shift left within their slack, widening if needed.
int PlaceWindows(const std::vector<int>& first, const std::vector<int>& count, int maxCount, int srcSize,
                 int align, std::vector<int>& start)
{
    const int dstSize = int(first.size());
    auto roundUp = [&](int taps) {
        const int aligned = align > 1 ? (taps + align - 1) / align * align : taps;
        return aligned <= srcSize ? aligned : taps;
    };
    int taps = roundUp(maxCount);
    for (;;) {
        start.assign(dstSize, 0);
        bool fits = true;
        int prev = 0;
        for (int i = 0; i < dstSize && fits; ++i) {
            const int last = first[i] + count[i] - 1;
            const int s = std::max(prev, last - taps + 1);
            fits = s <= std::min(first[i], srcSize - taps);
            start[i] = prev = s;
        }
        if (fits || taps >= srcSize)
            return taps;
        taps = std::min(srcSize, roundUp(taps + 1));
    }
}

// For the horizontal AVX2 filter: each group of four weights as two runs of eight, the pairs
// (w0, w1) and (w2, w3) repeated.
void SpreadWeights(TAxisWeights& ax, int dstSize)
{
    const int groups = ax.Taps / 4;
    ax.Spread.resize(std::size_t(dstSize) * std::size_t(groups) * 16);
    std::int16_t* out = ax.Spread.data();
    for (int i = 0; i < dstSize; ++i)
        for (int g = 0; g < groups; ++g) {
            const std::int16_t* w =
                ax.Weights.data() + std::size_t(i) * std::size_t(ax.Taps) + std::size_t(4 * g);
            for (int k = 0; k < 8; ++k)
                *out++ = w[k % 2];
            for (int k = 0; k < 8; ++k)
                *out++ = w[2 + k % 2];
        }
}

}  // namespace

TAxisWeights MakeAxisWeights(int srcSize, int dstSize, const TKernelInfo& kernel, int align)
{
    TAxisWeights ax;
    if (srcSize == dstSize) {
        ax.Identity = true;
        return ax;
    }
    const double scale = double(dstSize) / double(srcSize);
    // Reducing: stretch the kernel over the source so it also averages away what cannot be shown.
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = kernel.Width * stretch;

    std::vector<int> first(dstSize), count(dstSize);
    std::vector<std::vector<std::int16_t>> rows(dstSize);
    std::vector<double> acc;
    int maxCount = 1;
    for (int i = 0; i < dstSize; ++i) {
        // Pixel centres line up: destination centre i + 0.5 maps to source position c + 0.5.
        const double c = (i + 0.5) / scale - 0.5;
        first[i] = PixelTaps(c, srcSize, kernel, stretch, support, acc, rows[i]);
        count[i] = int(rows[i].size());
        maxCount = std::max(maxCount, count[i]);
    }
    const int taps = PlaceWindows(first, count, maxCount, srcSize, align, ax.Start);
    ax.Taps = taps;
    ax.Weights.assign(std::size_t(dstSize) * std::size_t(taps), 0);
    for (int i = 0; i < dstSize; ++i)
        std::copy(rows[i].begin(), rows[i].end(),
                  ax.Weights.begin() + std::ptrdiff_t(std::size_t(i) * std::size_t(taps) +
                                                      std::size_t(first[i] - ax.Start[i])));
    if (align == 4)
        SpreadWeights(ax, dstSize);
    return ax;
}

}  // namespace resample

namespace {

using namespace resample;

// How rows pass between the two passes.
enum class TRing {
    kNone,    // one axis keeps its size: a single pass
    kInter,   // int16 intermediate rows
    kPixels,  // 8-bit rows, when Taps int16 rows would outgrow the memory budget (huge reductions)
};

struct TBand {
    int Y0 = 0, Y1 = 0;  // destination rows
    std::unique_ptr<TColor32[]> Ring8;
    std::unique_ptr<TInter[]> Ring16;
    std::vector<const void*> Slots;  // source row index % Taps -> filtered row
    std::vector<const void*> Rows;   // the Taps rows of the current output row, in order
};

struct TJob {
    const TBitmap32* Src;
    TBitmap32* Dst;
    const TAxisWeights* Ax;
    const TAxisWeights* Ay;
    TRing Ring;
    const TRowFilters* Filters;
    // Set while filtering optimistically as opaque: a worker that meets a non-opaque row raises
    // the flag and every worker stops, to start again with the alpha filters.
    std::atomic<bool>* FoundAlpha;
};

// Filters destination rows [Y0, Y1). The horizontal pass streams through a ring of Taps rows of
// destination width, so only the rows the current output row needs are ever held.
void RunBand(const TJob& job, TBand& band)
{
    const TBitmap32& src = *job.Src;
    TBitmap32& dst = *job.Dst;
    const TRowFilters& f = *job.Filters;
    const int dstW = dst.Width();
    auto stop = [&](const TColor32* row) {
        if (job.FoundAlpha == nullptr)
            return false;
        if (!f.RowOpaque(row, src.Width())) {
            job.FoundAlpha->store(true, std::memory_order_relaxed);
            return true;
        }
        return job.FoundAlpha->load(std::memory_order_relaxed);
    };

    if (job.Ay->Identity) {
        for (int y = band.Y0; y < band.Y1; ++y) {
            if (stop(src.ScanLine(y)))
                return;
            f.Horz8(src.ScanLine(y), dst.ScanLine(y), dstW, *job.Ax);
        }
        return;
    }
    const TAxisWeights& ay = *job.Ay;
    const int taps = ay.Taps;
    int next = ay.Start[band.Y0];
    for (int y = band.Y0; y < band.Y1; ++y) {
        const int s = ay.Start[y];
        next = std::max(next, s);
        for (; next < s + taps; ++next) {
            const TColor32* row = src.ScanLine(next);
            if (stop(row))
                return;
            const std::size_t slot = std::size_t(next % taps);
            switch (job.Ring) {
            case TRing::kNone:
                band.Slots[slot] = row;
                break;
            case TRing::kPixels: {
                TColor32* out = band.Ring8.get() + slot * std::size_t(dstW);
                f.Horz8(row, out, dstW, *job.Ax);
                band.Slots[slot] = out;
                break;
            }
            case TRing::kInter: {
                TInter* out = band.Ring16.get() + slot * std::size_t(dstW) * 4;
                f.Horz16(row, out, dstW, *job.Ax);
                band.Slots[slot] = out;
                break;
            }
            }
        }
        for (int t = 0; t < taps; ++t)
            band.Rows[t] = band.Slots[std::size_t((s + t) % taps)];
        const std::int16_t* w = ay.Weights.data() + std::size_t(y) * std::size_t(taps);
        if (job.Ring == TRing::kInter)
            f.Vert16(reinterpret_cast<const TInter* const*>(band.Rows.data()), dst.ScanLine(y), dstW, w,
                     taps);
        else
            f.Vert8(reinterpret_cast<const TColor32* const*>(band.Rows.data()), dst.ScanLine(y), dstW, w,
                    taps);
    }
}

// Source rows that no band reads; their alpha still decides how the whole image is filtered.
bool UnreadRowsOpaque(const TBitmap32& src, const TAxisWeights& ay, const std::vector<TBand>& bands)
{
    if (ay.Identity)
        return true;
    std::vector<char> read(src.Height(), 0);
    for (const TBand& b : bands)
        if (b.Y0 < b.Y1)
            std::fill(read.begin() + ay.Start[b.Y0], read.begin() + ay.Start[b.Y1 - 1] + ay.Taps, 1);
    for (int y = 0; y < src.Height(); ++y)
        if (!read[y] && !RowOpaqueScalar(src.ScanLine(y), src.Width()))
            return false;
    return true;
}

bool AllOpaque(const TBitmap32& src)
{
    for (int y = 0; y < src.Height(); ++y)
        if (!RowOpaqueScalar(src.ScanLine(y), src.Width()))
            return false;
    return true;
}

int PickThreads(const TBitmap32& src, int width, int height, const TAxisWeights& ax, const TAxisWeights& ay,
                TRing ring, int requested)
{
    int n = requested;
    if (n <= 0) {
        n = int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
        // Below a few million multiply-adds a second thread costs more than it saves.
        const double work = double(width) * src.Height() * (ax.Identity ? 1 : ax.Taps) +
                            double(width) * height * (ay.Identity ? 1 : ay.Taps);
        if (work < 4e6)
            n = 1;
    }
    if (!ay.Identity) {
        // Each band redoes up to Taps rows of the horizontal pass: keep bands well taller.
        n = std::min(n, std::max(1, height / std::max(8, ay.Taps)));
        // All rings together stay within one destination-wide copy of the source height.
        if (ring == TRing::kInter)
            n = std::min(n, std::max(1, src.Height() / (2 * ay.Taps)));
        else if (ring == TRing::kPixels)
            n = std::min(n, std::max(1, src.Height() / ay.Taps));
    }
    return std::clamp(n, 1, height);
}

void RunBands(const TJob& job, std::vector<TBand>& bands)
{
    std::vector<std::thread> workers;
    workers.reserve(bands.size());
    std::vector<std::size_t> here;
    for (std::size_t b = 1; b < bands.size(); ++b) {
        try {
            workers.emplace_back(RunBand, std::cref(job), std::ref(bands[b]));
        } catch (const std::system_error&) {
            here.push_back(b);  // no thread to be had: do it on this one
        }
    }
    RunBand(job, bands[0]);
    for (std::size_t b : here)
        RunBand(job, bands[b]);
    for (std::thread& t : workers)
        t.join();
}

}  // namespace

TBitmap32 Resample(const TBitmap32& src, int width, int height, const TKernelInfo& kernel, int threads)
{
    return Resample(src, width, height, kernel, TResampleOptions{threads, false});
}

TBitmap32 Resample(const TBitmap32& src, int width, int height, const TKernelInfo& kernel,
                   const TResampleOptions& options)
{
    if (src.Empty())
        throw std::invalid_argument("Cannot resize an empty image.");
    if (width < 1 || height < 1)
        throw std::invalid_argument("The new size must be at least 1 x 1 pixel.");
    if (kernel.Weight == nullptr || !(kernel.Width > 0.0))
        throw std::invalid_argument("Invalid resampling kernel.");

    TBitmap32 dst;
    dst.SetSizeUninitialized(width, height);  // every pixel is written below
    dst.DrawMode = src.DrawMode;
    const TAxisWeights ax = MakeAxisWeights(src.Width(), width, kernel, 4);
    const TAxisWeights ay = MakeAxisWeights(src.Height(), height, kernel, 2);
    if (ax.Identity && ay.Identity) {
        std::memcpy(dst.Bits(), src.Bits(), std::size_t(width) * std::size_t(height) * sizeof(TColor32));
        return dst;
    }

    TRing ring = TRing::kNone;
    if (!ax.Identity && !ay.Identity)
        ring = 2 * ay.Taps <= src.Height() ? TRing::kInter : TRing::kPixels;
    const int n = options.Scalar ? 1 : PickThreads(src, width, height, ax, ay, ring, options.Threads);
    std::vector<TBand> bands(n);
    for (int b = 0; b < n; ++b) {
        TBand& band = bands[b];
        band.Y0 = int(std::int64_t(height) * b / n);
        band.Y1 = int(std::int64_t(height) * (b + 1) / n);
        if (ay.Identity)
            continue;
        const std::size_t rowPixels = std::size_t(ay.Taps) * std::size_t(width);
        if (ring == TRing::kInter)
            band.Ring16.reset(new TInter[rowPixels * 4]);
        else if (ring == TRing::kPixels)
            band.Ring8.reset(new TColor32[rowPixels]);
        band.Slots.assign(ay.Taps, nullptr);
        band.Rows.assign(ay.Taps, nullptr);
    }

    if (options.Scalar) {
        // The reference decides up front, from every pixel.
        const bool alpha = !AllOpaque(src);
        const TJob job{&src, &dst, &ax, &ay, ring, &PickFilters(alpha, true), nullptr};
        RunBands(job, bands);
        return dst;
    }

    // Most images are opaque: filter them so, checking each source row as it is read, and start
    // again with the alpha filters only when a non-opaque pixel turns up.
    std::atomic<bool> foundAlpha{false};
    bool alpha = !UnreadRowsOpaque(src, ay, bands);
    if (!alpha) {
        const TJob job{&src, &dst, &ax, &ay, ring, &PickFilters(false, false), &foundAlpha};
        RunBands(job, bands);
        alpha = foundAlpha.load();
    }
    if (alpha) {
        const TJob job{&src, &dst, &ax, &ay, ring, &PickFilters(true, false), nullptr};
        RunBands(job, bands);
    }
    return dst;
}

}  // namespace huebench
