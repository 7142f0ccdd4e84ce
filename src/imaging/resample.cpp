// The separable resampler: weight tables, the scalar row filters and the band driver.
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
        std::vector<std::int16_t>& q = rows[i];
        if (a > b || std::abs(total) < 1e-9) {
            // Nothing under the kernel: take the nearest pixel.
            first[i] = std::clamp(int(std::nearbyint(c)), 0, srcSize - 1);
            q.assign(1, std::int16_t(1 << kWeightBits));
        } else {
            first[i] = base + a;
            q.resize(std::size_t(b - a + 1));
            // Round the running sum, not each weight: the weights then add up to exactly one and
            // each is within one unit of its true value, even when a strong reduction spreads
            // one pixel over thousands of taps.
            double running = 0.0;
            int given = 0;
            for (int k = a; k <= b; ++k) {
                running += acc[k] / total * (1 << kWeightBits);
                const int upTo = k == b ? (1 << kWeightBits) : int(std::nearbyint(running));
                q[k - a] = std::int16_t(std::clamp(upTo - given, -32768, 32767));
                given += q[k - a];
            }
        }
        count[i] = int(q.size());
        maxCount = std::max(maxCount, int(q.size()));
    }

    // Windows must start in non-decreasing order (the vertical pass streams rows through a ring),
    // but trimming zero weights can make one window start after the next (an exact hit on a
    // source pixel needs one tap): shift windows left within their slack, widening if needed.
    auto roundUp = [&](int taps) {
        const int aligned = align > 1 ? (taps + align - 1) / align * align : taps;
        return aligned <= srcSize ? aligned : taps;
    };
    int taps = roundUp(maxCount);
    for (;;) {
        ax.Start.assign(dstSize, 0);
        bool fits = true;
        int prev = 0;
        for (int i = 0; i < dstSize && fits; ++i) {
            const int last = first[i] + count[i] - 1;
            const int start = std::max(prev, last - taps + 1);
            fits = start <= std::min(first[i], srcSize - taps);
            ax.Start[i] = prev = start;
        }
        if (fits || taps >= srcSize)
            break;
        taps = std::min(srcSize, roundUp(taps + 1));
    }
    ax.Taps = taps;
    ax.Weights.assign(std::size_t(dstSize) * std::size_t(taps), 0);
    for (int i = 0; i < dstSize; ++i)
        std::copy(rows[i].begin(), rows[i].end(),
                  ax.Weights.begin() + std::ptrdiff_t(std::size_t(i) * std::size_t(taps) +
                                                      std::size_t(first[i] - ax.Start[i])));
    if (align == 4) {
        const int groups = taps / 4;
        ax.Spread.resize(std::size_t(dstSize) * std::size_t(groups) * 16);
        std::int16_t* out = ax.Spread.data();
        for (int i = 0; i < dstSize; ++i)
            for (int g = 0; g < groups; ++g) {
                const std::int16_t* w =
                    ax.Weights.data() + std::size_t(i) * std::size_t(taps) + std::size_t(4 * g);
                for (int k = 0; k < 8; ++k)
                    *out++ = w[k % 2];
                for (int k = 0; k < 8; ++k)
                    *out++ = w[2 + k % 2];
            }
    }
    return ax;
}

namespace {

inline int Clamp8(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline TInter ClampInter(int v)
{
    return TInter(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

inline TColor32 Pack8(int b, int g, int r, int a, int shift)
{
    const int round = 1 << (shift - 1);
    return (TColor32(Clamp8((a + round) >> shift)) << 24) | (TColor32(Clamp8((r + round) >> shift)) << 16) |
           (TColor32(Clamp8((g + round) >> shift)) << 8) | TColor32(Clamp8((b + round) >> shift));
}

constexpr int kHorz16Shift = kWeightBits - kInterBits;
constexpr int kVert16Shift = kWeightBits + kInterBits;

void HorzOpaque8(const TColor32* src, TColor32* dst, int dstWidth, const TAxisWeights& ax)
{
    const int taps = ax.Taps;
    for (int i = 0; i < dstWidth; ++i) {
        const TColor32* s = src + ax.Start[i];
        const std::int16_t* w = ax.Weights.data() + std::size_t(i) * std::size_t(taps);
        int b = 0, g = 0, r = 0, a = 0;
        for (int t = 0; t < taps; ++t) {
            const TColor32 p = s[t];
            b += w[t] * int(p & 0xFF);
            g += w[t] * int((p >> 8) & 0xFF);
            r += w[t] * int((p >> 16) & 0xFF);
            a += w[t] * int(p >> 24);
        }
        dst[i] = Pack8(b, g, r, a, kWeightBits);
    }
}

void HorzOpaque16(const TColor32* src, TInter* dst, int dstWidth, const TAxisWeights& ax)
{
    const int taps = ax.Taps;
    constexpr int round = 1 << (kHorz16Shift - 1);
    for (int i = 0; i < dstWidth; ++i) {
        const TColor32* s = src + ax.Start[i];
        const std::int16_t* w = ax.Weights.data() + std::size_t(i) * std::size_t(taps);
        int b = 0, g = 0, r = 0, a = 0;
        for (int t = 0; t < taps; ++t) {
            const TColor32 p = s[t];
            b += w[t] * int(p & 0xFF);
            g += w[t] * int((p >> 8) & 0xFF);
            r += w[t] * int((p >> 16) & 0xFF);
            a += w[t] * int(p >> 24);
        }
        TInter* d = dst + 4 * std::size_t(i);
        d[0] = ClampInter((b + round) >> kHorz16Shift);
        d[1] = ClampInter((g + round) >> kHorz16Shift);
        d[2] = ClampInter((r + round) >> kHorz16Shift);
        d[3] = ClampInter((a + round) >> kHorz16Shift);
    }
}

void VertOpaque16(const TInter* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps)
{
    for (int x = 0; x < width; ++x) {
        int b = 0, g = 0, r = 0, a = 0;
        for (int t = 0; t < taps; ++t) {
            const TInter* p = rows[t] + 4 * std::size_t(x);
            b += w[t] * p[0];
            g += w[t] * p[1];
            r += w[t] * p[2];
            a += w[t] * p[3];
        }
        dst[x] = Pack8(b, g, r, a, kVert16Shift);
    }
}

// Alpha-weighted filters work on premultiplied pixels (see Premultiply): one integer sum per
// channel as for opaque pixels, and one division per output pixel to get straight colour back.
template <typename Out>
inline void HorzPremulT(const TColor32* src, Out* dst, int dstWidth, const TAxisWeights& ax)
{
    const int taps = ax.Taps;
    const int first = ax.Start[0];
    TInter* row = PremulScratch(std::size_t(ax.Start[dstWidth - 1] + taps - first));
    PremultiplyRowScalar(src + first, row, ax.Start[dstWidth - 1] + taps - first);
    for (int i = 0; i < dstWidth; ++i) {
        const TInter* s = row + 4 * std::size_t(ax.Start[i] - first);
        const std::int16_t* w = ax.Weights.data() + std::size_t(i) * std::size_t(taps);
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps; ++t)
            for (int c = 0; c < 4; ++c)
                sum[c] += w[t] * s[4 * t + c];
        if constexpr (sizeof(Out) == sizeof(TColor32)) {
            dst[i] = FinishPremul(sum, kPremulShift8);
        } else {
            for (int c = 0; c < 4; ++c)
                dst[4 * std::size_t(i) + c] =
                    ClampInter((sum[c] + (1 << (kPremulInterShift - 1))) >> kPremulInterShift);
        }
    }
}

void HorzAlpha8(const TColor32* src, TColor32* dst, int dstWidth, const TAxisWeights& ax)
{
    HorzPremulT(src, dst, dstWidth, ax);
}

void HorzAlpha16(const TColor32* src, TInter* dst, int dstWidth, const TAxisWeights& ax)
{
    HorzPremulT(src, dst, dstWidth, ax);
}

void VertAlpha16(const TInter* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps)
{
    for (int x = 0; x < width; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps; ++t) {
            const TInter* p = rows[t] + 4 * std::size_t(x);
            for (int c = 0; c < 4; ++c)
                sum[c] += w[t] * p[c];
        }
        dst[x] = FinishPremul(sum, kPremulShift16);
    }
}

}  // namespace

void PremultiplyRowScalar(const TColor32* src, TInter* dst, int width)
{
    for (int x = 0; x < width; ++x)
        Premultiply(src[x], dst + 4 * std::size_t(x));
}

TInter* PremulScratch(std::size_t pixels)
{
    // One row per thread, kept: the workers of one resize each reuse theirs for every row.
    thread_local std::vector<TInter> scratch;
    if (scratch.size() < 4 * pixels)
        scratch.resize(4 * pixels);
    return scratch.data();
}

TColor32 FinishPremul(const int sum[4], int shift)
{
    const int alpha = (sum[3] + (1 << (shift - 1))) >> shift;
    if (alpha <= 0)
        return 0;  // fully transparent: no colour to keep
    const float inv = 255.0f / float(sum[3]);
    auto ch = [&](int v) { return TColor32(std::lrint(std::clamp(float(v) * inv, 0.0f, 255.0f))); };
    return (TColor32(std::min(alpha, 255)) << 24) | (ch(sum[2]) << 16) | (ch(sum[1]) << 8) | ch(sum[0]);
}

void VertAlpha8Scalar(const TColor32* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps)
{
    for (int x = 0; x < width; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps; ++t) {
            TInter p[4];
            Premultiply(rows[t][x], p);
            for (int c = 0; c < 4; ++c)
                sum[c] += w[t] * p[c];
        }
        dst[x] = FinishPremul(sum, kPremulShift8);
    }
}

void VertOpaque8Scalar(const TColor32* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps)
{
    for (int x = 0; x < width; ++x) {
        int b = 0, g = 0, r = 0, a = 0;
        for (int t = 0; t < taps; ++t) {
            const TColor32 p = rows[t][x];
            b += w[t] * int(p & 0xFF);
            g += w[t] * int((p >> 8) & 0xFF);
            r += w[t] * int((p >> 16) & 0xFF);
            a += w[t] * int(p >> 24);
        }
        dst[x] = Pack8(b, g, r, a, kWeightBits);
    }
}

bool RowOpaqueScalar(const TColor32* row, int width)
{
    TColor32 all = 0xFF000000u;
    for (int x = 0; x < width; ++x)
        all &= row[x];
    return (all >> 24) == 0xFF;
}

const TRowFilters kOpaqueScalar = {HorzOpaque8, HorzOpaque16, VertOpaque8Scalar, VertOpaque16,
                                   RowOpaqueScalar};
const TRowFilters kAlphaScalar = {HorzAlpha8, HorzAlpha16, VertAlpha8Scalar, VertAlpha16, RowOpaqueScalar};

const TRowFilters& PickFilters(bool alpha, bool scalar)
{
    const bool simd = !scalar && HaveAvx2();
    if (alpha)
        return simd ? kAlphaAvx2 : kAlphaScalar;
    return simd ? kOpaqueAvx2 : kOpaqueScalar;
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
