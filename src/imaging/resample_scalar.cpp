// The resampler's scalar row filters: the reference for the AVX2 ones, and what runs without AVX2.
#include "imaging/resample_engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace huebench::resample {

namespace {

inline int Clamp8(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Saturates rather than wraps: an overshoot past the int16 range would otherwise flip from very
// bright to very dark.
inline TInter ClampInter(int v)
{
    return TInter(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// Rounds four fixed-point sums by adding half before the shift, then clamps each. The clamp has to
// come before the packing: negative weights can give results below 0 or above 255, whose extra
// bits would spill into the neighbouring channels.
inline TColor32 Pack8(int b, int g, int r, int a, int shift)
{
    const int round = 1 << (shift - 1);
    return (TColor32(Clamp8((a + round) >> shift)) << 24) | (TColor32(Clamp8((r + round) >> shift)) << 16) |
           (TColor32(Clamp8((g + round) >> shift)) << 8) | TColor32(Clamp8((b + round) >> shift));
}

// Drops 14 - 6 = 8 bits, so a flat 255 leaves the horizontal pass as 255 x 16384 >> 8 = 16320,
// which is 255 x 64.
constexpr int kHorz16Shift = kWeightBits - kInterBits;
// Drops the weight bits and the intermediate fraction together, 20 bits: 16320 x 16384 >> 20 is
// 255 again.
constexpr int kVert16Shift = kWeightBits + kInterBits;

// There are no bounds checks: Start[i] + Taps must stay within the source row, which the inward
// shift of edge windows provides. Two weights of 8192 over blue 100 and 201 sum to 2465792, and
// Pack8 rounds that 150.5 up to 151.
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

// Forms the same sums as HorzOpaque8 but keeps the fraction: 150.5 is stored as 9632 (150.5 x 64).
// dst needs room for 4 x dstWidth values.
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

// w holds the weights of one destination row and serves all its pixels; rows[t] is the
// intermediate row that w[t] applies to.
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
    // Converts just the span the windows reach, once per pixel although windows overlap. This
    // relies on dstWidth being at least 1 and Start never decreasing: with Start running from 2 to
    // 10 and 4 taps, 12 pixels from src + 2 are premultiplied.
    const int first = ax.Start[0];
    TInter* row = PremulScratch(std::size_t(ax.Start[dstWidth - 1] + taps - first));
    PremultiplyRowScalar(src + first, row, ax.Start[dstWidth - 1] + taps - first);
    for (int i = 0; i < dstWidth; ++i) {
        // The scratch row begins at source pixel first, so Start[i] is rebased before it indexes
        // the row.
        const TInter* s = row + 4 * std::size_t(ax.Start[i] - first);
        const std::int16_t* w = ax.Weights.data() + std::size_t(i) * std::size_t(taps);
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps; ++t)
            for (int c = 0; c < 4; ++c)
                sum[c] += w[t] * s[4 * t + c];
        if constexpr (sizeof(Out) == sizeof(TColor32)) {
            dst[i] = FinishPremul(sum, kPremulShift8);
        } else {
            // Shifting by 15 instead of 14 halves the scale: an opaque 32640 becomes 16320,
            // because 32640 itself would leave overshoot almost no room in int16.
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

// The rows come from HorzAlpha16 and are premultiplied already; doing it again would weight colour
// by alpha twice.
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

// The contents are left over from earlier use, so the caller fills the row before reading it. The
// pointer holds until the same thread asks for a longer row, which may reallocate.
TInter* PremulScratch(std::size_t pixels)
{
    // One row per thread, kept: the workers of one resize each reuse theirs for every row.
    thread_local std::vector<TInter> scratch;
    if (scratch.size() < 4 * pixels)
        scratch.resize(4 * pixels);
    return scratch.data();
}

// Averaging opaque blue with a fully transparent red pixel (weights 8192 each) gives 267386880 for
// both blue and alpha: the result is alpha 128 with blue still 255 and no red.
TColor32 FinishPremul(const int sum[4], int shift)
{
    const int alpha = (sum[3] + (1 << (shift - 1))) >> shift;
    if (alpha <= 0)
        return 0;  // fully transparent: no colour to keep
    // With alpha at least 1, sum[3] is at least half of 1 << shift, so the divisor is positive.
    // Colour needs no shift because the scale common to all four sums cancels out.
    const float inv = 255.0f / float(sum[3]);
    auto ch = [&](int v) { return TColor32(std::lrint(std::clamp(float(v) * inv, 0.0f, 255.0f))); };
    return (TColor32(std::min(alpha, 255)) << 24) | (ch(sum[2]) << 16) | (ch(sum[1]) << 8) | ch(sum[0]);
}

// Premultiplies each pixel as it is read, so it needs no scratch row, but a source pixel is
// converted again for each output row that uses it.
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
    // ANDing the pixels keeps the top byte at 0xFF only if each alpha is 0xFF; a single 0xFE
    // clears a bit for good. An empty row counts as opaque.
    TColor32 all = 0xFF000000u;
    for (int x = 0; x < width; ++x)
        all &= row[x];
    return (all >> 24) == 0xFF;
}

// The initialisers are positional and must follow the field order of TRowFilters.
const TRowFilters kOpaqueScalar = {HorzOpaque8, HorzOpaque16, VertOpaque8Scalar, VertOpaque16,
                                   RowOpaqueScalar};
const TRowFilters kAlphaScalar = {HorzAlpha8, HorzAlpha16, VertAlpha8Scalar, VertAlpha16, RowOpaqueScalar};

// The returned tables have static lifetime, so the reference may be kept. Asking for scalar skips
// the CPU check altogether.
const TRowFilters& PickFilters(bool alpha, bool scalar)
{
    const bool simd = !scalar && HaveAvx2();
    if (alpha)
        return simd ? kAlphaAvx2 : kAlphaScalar;
    return simd ? kOpaqueAvx2 : kOpaqueScalar;
}

}  // namespace huebench::resample
