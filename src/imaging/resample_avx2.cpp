// AVX2 versions of the row filters. They do the very same integer arithmetic as the scalar
// filters (16-bit samples times 16-bit weights summed in int32 by pmaddwd, then the same rounding
// shift and clamp), so their results match bit for bit.
#include "imaging/resample_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define HUEBENCH_RESAMPLE_AVX2 1
#include <immintrin.h>
#endif

namespace huebench::resample {

#if HUEBENCH_RESAMPLE_AVX2

bool HaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

namespace {

__attribute__((target("avx2"))) inline __m128i WeightPair(const std::int16_t* w)
{
    std::int32_t pair;
    std::memcpy(&pair, w, sizeof pair);
    return _mm_set1_epi32(pair);
}

// Four taps per step: the four source pixels are spread into 16-bit pairs (tap 0 and 1 in the low
// lane, 2 and 3 in the high lane, channel by channel), so one pmaddwd does four taps of all four
// channels against the pre-spread weights. Returns the sums of both lanes, not yet added.
__attribute__((target("avx2"))) inline __m256i HorzSums(const TColor32* s, const std::int16_t* w,
                                                        const std::int16_t* spreadW, int taps)
{
    const __m256i spread = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                            8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    __m256i acc = _mm256_setzero_si256();
    int t = 0;
    for (; t + 4 <= taps; t += 4, spreadW += 16) {
        const __m256i px = _mm256_shuffle_epi8(
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + t))), spread);
        acc = _mm256_add_epi32(
            acc, _mm256_madd_epi16(px, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spreadW))));
    }
    if (t < taps) {
        // Up to three taps left (only when the window could not be padded): pairs in the low lane.
        const __m128i spread2 = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
        __m128i sum = _mm_setzero_si128();
        for (; t + 2 <= taps; t += 2) {
            const __m128i px =
                _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + t)), spread2);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(px, WeightPair(w + t)));
        }
        if (t < taps) {
            const __m128i px = _mm_shuffle_epi8(_mm_cvtsi32_si128(int(s[t])), spread2);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(px, _mm_set1_epi32(std::uint16_t(w[t]))));
        }
        acc = _mm256_add_epi32(acc, _mm256_castsi128_si256(sum));
    }
    return acc;
}

// The sums of one or two pixels (n) shifted down with rounding to 16-bit intermediates and stored.
template <int Shift> __attribute__((target("avx2"))) inline void StoreInter(TInter* dst, __m256i sum, int n)
{
    sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << (Shift - 1))), Shift);
    const __m128i px = _mm_packs_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    if (n == 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), px);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), px);
}

// Two destination pixels at a time: their lane sums are folded together so one rounding, shift
// and pack serves both. Returns pixel i's B G R A sums in the low lane and pixel i + 1's in the
// high lane.
template <typename Emit>
__attribute__((target("avx2"))) inline void HorzRow(const TColor32* src, int dstWidth, const TAxisWeights& ax,
                                                    Emit emit)
{
    const int taps = ax.Taps;
    const std::size_t groups = std::size_t(taps / 4) * 16;
    const std::int16_t* w = ax.Weights.data();
    const std::int16_t* sw = ax.Spread.data();
    int i = 0;
    for (; i + 2 <= dstWidth; i += 2) {
        const __m256i a = HorzSums(src + ax.Start[i], w + std::size_t(i) * std::size_t(taps),
                                   sw + std::size_t(i) * groups, taps);
        const __m256i b = HorzSums(src + ax.Start[i + 1], w + std::size_t(i + 1) * std::size_t(taps),
                                   sw + std::size_t(i + 1) * groups, taps);
        emit(i,
             _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)),
             2);
    }
    if (i < dstWidth) {
        const __m256i a = HorzSums(src + ax.Start[i], w + std::size_t(i) * std::size_t(taps),
                                   sw + std::size_t(i) * groups, taps);
        emit(i,
             _mm256_castsi128_si256(_mm_add_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1))),
             1);
    }
}

__attribute__((target("avx2"))) void Horz8(const TColor32* src, TColor32* dst, int dstWidth,
                                           const TAxisWeights& ax)
{
    const __m256i round = _mm256_set1_epi32(kWeightRound);
    HorzRow(
        src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
            sum = _mm256_srai_epi32(_mm256_add_epi32(sum, round), kWeightBits);
            __m128i px = _mm_packs_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
            px = _mm_packus_epi16(px, px);
            if (n == 2)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), px);
            else
                dst[i] = TColor32(_mm_cvtsi128_si32(px));
        });
}

__attribute__((target("avx2"))) void Horz16(const TColor32* src, TInter* dst, int dstWidth,
                                            const TAxisWeights& ax)
{
    HorzRow(
        src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
            StoreInter<kWeightBits - kInterBits>(dst + 4 * std::size_t(i), sum, n);
        });
}

// Eight pixels per step, two rows per pmaddwd: the bytes of rows t and t + 1 are interleaved, so
// each 32-bit lane multiplies one channel of both rows by its pair of weights.
__attribute__((target("avx2"))) void Vert8(const TColor32* const* rows, TColor32* dst, int width,
                                           const std::int16_t* w, int taps)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi32(kWeightRound);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (int t = 0; t < taps; t += 2) {
            const bool pair = t + 1 < taps;
            const __m256i wv =
                pair ? _mm256_broadcastd_epi32(WeightPair(w + t)) : _mm256_set1_epi32(std::uint16_t(w[t]));
            const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + x));
            const __m256i r1 =
                pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + x)) : zero;
            const __m256i lo = _mm256_unpacklo_epi8(r0, r1);
            const __m256i hi = _mm256_unpackhi_epi8(r0, r1);
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), wv));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), wv));
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), wv));
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), wv));
        }
        a0 = _mm256_srai_epi32(_mm256_add_epi32(a0, round), kWeightBits);
        a1 = _mm256_srai_epi32(_mm256_add_epi32(a1, round), kWeightBits);
        a2 = _mm256_srai_epi32(_mm256_add_epi32(a2, round), kWeightBits);
        a3 = _mm256_srai_epi32(_mm256_add_epi32(a3, round), kWeightBits);
        const __m256i out = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    if (x < width) {
        // The last few pixels: the scalar filter on rows offset to x.
        const TColor32* tail[64];
        if (taps <= 64) {
            for (int t = 0; t < taps; ++t)
                tail[t] = rows[t] + x;
            VertOpaque8Scalar(tail, dst + x, width - x, w, taps);
        } else {
            std::vector<const TColor32*> many(rows, rows + taps);
            for (const TColor32*& r : many)
                r += x;
            VertOpaque8Scalar(many.data(), dst + x, width - x, w, taps);
        }
    }
}

// The vertical sums of eight pixels from `off` (in int16 words) over the taps: pixels 0 and 2 in
// a0, 1 and 3 in a1, 4 and 6 in a2, 5 and 7 in a3. Intermediate rows are int16 already:
// interleaving two rows' words pairs them for pmaddwd; four pixels per 256-bit load.
__attribute__((target("avx2"))) inline void SumVert16(const TInter* const* rows, std::size_t off,
                                                      const std::int16_t* w, int taps, __m256i& a0,
                                                      __m256i& a1, __m256i& a2, __m256i& a3)
{
    const __m256i zero = _mm256_setzero_si256();
    a0 = a1 = a2 = a3 = zero;
    for (int t = 0; t < taps; t += 2) {
        const bool pair = t + 1 < taps;
        const __m256i wv =
            pair ? _mm256_broadcastd_epi32(WeightPair(w + t)) : _mm256_set1_epi32(std::uint16_t(w[t]));
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + off));
        const __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + off + 16));
        const __m256i p1 = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + off)) : zero;
        const __m256i q1 =
            pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + off + 16)) : zero;
        a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(p0, p1), wv));
        a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(p0, p1), wv));
        a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi16(q0, q1), wv));
        a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi16(q0, q1), wv));
    }
}

// Two loads per row and step, eight pixels a round.
__attribute__((target("avx2"))) void Vert16(const TInter* const* rows, TColor32* dst, int width,
                                            const std::int16_t* w, int taps)
{
    constexpr int shift = kWeightBits + kInterBits;
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i a0, a1, a2, a3;
        SumVert16(rows, 4 * std::size_t(x), w, taps, a0, a1, a2, a3);
        a0 = _mm256_srai_epi32(_mm256_add_epi32(a0, round), shift);
        a1 = _mm256_srai_epi32(_mm256_add_epi32(a1, round), shift);
        a2 = _mm256_srai_epi32(_mm256_add_epi32(a2, round), shift);
        a3 = _mm256_srai_epi32(_mm256_add_epi32(a3, round), shift);
        // Lanes now hold pixels 0 1 4 5 | 2 3 6 7: put the 64-bit pairs back in order.
        const __m256i out = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_permute4x64_epi64(out, 0xD8));
    }
    for (; x < width; ++x) {
        int b = 0, g = 0, r = 0, a = 0;
        for (int t = 0; t < taps; ++t) {
            const TInter* p = rows[t] + 4 * std::size_t(x);
            b += w[t] * p[0];
            g += w[t] * p[1];
            r += w[t] * p[2];
            a += w[t] * p[3];
        }
        __m128i sum = _mm_srai_epi32(
            _mm_add_epi32(_mm_setr_epi32(b, g, r, a), _mm_set1_epi32(1 << (shift - 1))), shift);
        sum = _mm_packs_epi32(sum, sum);
        dst[x] = TColor32(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
    }
}

__attribute__((target("avx2"))) bool RowOpaque(const TColor32* row, int width)
{
    __m256i all = _mm256_set1_epi32(-1);
    int x = 0;
    for (; x + 8 <= width; x += 8)
        all = _mm256_and_si256(all, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x)));
    if (!_mm256_testc_si256(all, _mm256_set1_epi32(int(0xFF000000u))))
        return false;
    return RowOpaqueScalar(row + x, width - x);
}

// Alpha-weighted filters: the scalar ones' integer sums of premultiplied pixels, and the same float
// division per output pixel (IEEE division and nearest-even rounding give the same bits).

// Eight pixels to premultiplied 16-bit: pixels 0 1 | 4 5 in lo, 2 3 | 6 7 in hi.
__attribute__((target("avx2"))) inline void Premultiply8(__m256i v, __m256i& lo, __m256i& hi)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i factor = _mm256_set1_epi16(std::int16_t(kPremulFactor));
    lo = _mm256_unpacklo_epi8(v, zero);
    hi = _mm256_unpackhi_epi8(v, zero);
    // Each pixel times (a, a, a, 255).
    const __m256i mlo =
        _mm256_blend_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF), full, 0x88);
    const __m256i mhi =
        _mm256_blend_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF), full, 0x88);
    lo = _mm256_mulhi_epu16(_mm256_mullo_epi16(lo, mlo), factor);
    hi = _mm256_mulhi_epu16(_mm256_mullo_epi16(hi, mhi), factor);
}

__attribute__((target("avx2"))) void PremultiplyRow(const TColor32* src, TInter* dst, int width)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i lo, hi;
        Premultiply8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)), lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * std::size_t(x)),
                            _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * std::size_t(x) + 16),
                            _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    PremultiplyRowScalar(src + x, dst + 4 * std::size_t(x), width - x);
}

// Two pixels' sums (B G R A in each 128-bit lane) to pixels: int32 B G R A in each lane, alpha
// not yet limited to 255 (the saturating packs do that), all zero where alpha rounds to 0 or less.
// inv holds 255 / alpha sum in every element of each lane.
__attribute__((target("avx2"))) inline __m256i FinishPremul2(__m256i sum, __m256 inv, int shift)
{
    const __m256i alpha =
        _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << (shift - 1))), shift);
    __m256 c = _mm256_mul_ps(_mm256_cvtepi32_ps(sum), inv);
    c = _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    const __m256i px = _mm256_blend_epi32(_mm256_cvtps_epi32(c), alpha, 0x88);
    const __m256i visible = _mm256_cmpgt_epi32(_mm256_shuffle_epi32(alpha, 0xFF), _mm256_setzero_si256());
    return _mm256_and_si256(px, visible);
}

__attribute__((target("avx2"))) inline __m256i FinishPremul2(__m256i sum, int shift)
{
    const __m256 inv =
        _mm256_div_ps(_mm256_set1_ps(255.0f), _mm256_cvtepi32_ps(_mm256_shuffle_epi32(sum, 0xFF)));
    return FinishPremul2(sum, inv, shift);
}

// Eight pixels, two in each accumulator: one division for all eight.
__attribute__((target("avx2"))) inline void FinishPremul8(__m256i& a0, __m256i& a1, __m256i& a2, __m256i& a3,
                                                          int shift)
{
    // The alpha sums of a0 a1 a2 a3, in that order in each lane.
    const __m256i alphas =
        _mm256_unpackhi_epi64(_mm256_unpackhi_epi32(a0, a1), _mm256_unpackhi_epi32(a2, a3));
    const __m256 inv = _mm256_div_ps(_mm256_set1_ps(255.0f), _mm256_cvtepi32_ps(alphas));
    a0 = FinishPremul2(a0, _mm256_shuffle_ps(inv, inv, 0x00), shift);
    a1 = FinishPremul2(a1, _mm256_shuffle_ps(inv, inv, 0x55), shift);
    a2 = FinishPremul2(a2, _mm256_shuffle_ps(inv, inv, 0xAA), shift);
    a3 = FinishPremul2(a3, _mm256_shuffle_ps(inv, inv, 0xFF), shift);
}

// Four taps of premultiplied 16-bit pixels per step: one shuffle pairs taps 0 and 1 (low lane),
// 2 and 3 (high lane) channel by channel, for the same pre-spread weights as the opaque filter.
__attribute__((target("avx2"))) inline __m256i HorzSums16(const TInter* s, const std::int16_t* w,
                                                          const std::int16_t* spreadW, int taps)
{
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    __m256i acc = _mm256_setzero_si256();
    int t = 0;
    for (; t + 4 <= taps; t += 4, spreadW += 16) {
        const __m256i px =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * t)), pairs);
        acc = _mm256_add_epi32(
            acc, _mm256_madd_epi16(px, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spreadW))));
    }
    if (t < taps) {
        __m128i sum = _mm_setzero_si128();
        for (; t + 2 <= taps; t += 2) {
            const __m128i px = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * t)),
                                                _mm256_castsi256_si128(pairs));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(px, WeightPair(w + t)));
        }
        if (t < taps) {
            const __m128i px =
                _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 4 * t)));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(px, _mm_set1_epi32(std::uint16_t(w[t]))));
        }
        acc = _mm256_add_epi32(acc, _mm256_castsi128_si256(sum));
    }
    return acc;
}

// As HorzRow, over the premultiplied copy of the source span the row reads.
template <typename Emit>
__attribute__((target("avx2"))) inline void HorzPremulRow(const TColor32* src, int dstWidth,
                                                          const TAxisWeights& ax, Emit emit)
{
    const int taps = ax.Taps;
    const int first = ax.Start[0];
    const int span = ax.Start[dstWidth - 1] + taps - first;
    TInter* row = PremulScratch(std::size_t(span));
    PremultiplyRow(src + first, row, span);
    const std::size_t groups = std::size_t(taps / 4) * 16;
    const std::int16_t* w = ax.Weights.data();
    const std::int16_t* sw = ax.Spread.data();
    auto sums = [&](int i) __attribute__((target("avx2")))
    {
        return HorzSums16(row + 4 * std::size_t(ax.Start[i] - first), w + std::size_t(i) * std::size_t(taps),
                          sw + std::size_t(i) * groups, taps);
    };
    int i = 0;
    for (; i + 2 <= dstWidth; i += 2) {
        const __m256i a = sums(i), b = sums(i + 1);
        emit(i,
             _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)),
             2);
    }
    if (i < dstWidth) {
        const __m256i a = sums(i);
        emit(i,
             _mm256_castsi128_si256(_mm_add_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1))),
             1);
    }
}

__attribute__((target("avx2"))) void HorzAlpha8(const TColor32* src, TColor32* dst, int dstWidth,
                                                const TAxisWeights& ax)
{
    HorzPremulRow(
        src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
            const __m256i px32 = FinishPremul2(sum, kPremulShift8);
            __m128i px = _mm_packs_epi32(_mm256_castsi256_si128(px32), _mm256_extracti128_si256(px32, 1));
            px = _mm_packus_epi16(px, px);
            if (n == 2)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), px);
            else
                dst[i] = TColor32(_mm_cvtsi128_si32(px));
        });
}

__attribute__((target("avx2"))) void HorzAlpha16(const TColor32* src, TInter* dst, int dstWidth,
                                                 const TAxisWeights& ax)
{
    HorzPremulRow(
        src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
            StoreInter<kPremulInterShift>(dst + 4 * std::size_t(i), sum, n);
        });
}

// The opaque Vert16 loop on premultiplied rows, then one division per pixel.
__attribute__((target("avx2"))) void VertAlpha16(const TInter* const* rows, TColor32* dst, int width,
                                                 const std::int16_t* w, int taps)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i a0, a1, a2, a3;
        SumVert16(rows, 4 * std::size_t(x), w, taps, a0, a1, a2, a3);
        FinishPremul8(a0, a1, a2, a3, kPremulShift16);
        const __m256i out = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_permute4x64_epi64(out, 0xD8));
    }
    for (; x < width; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps; ++t) {
            const TInter* p = rows[t] + 4 * std::size_t(x);
            for (int c = 0; c < 4; ++c)
                sum[c] += w[t] * p[c];
        }
        dst[x] = FinishPremul(sum, kPremulShift16);
    }
}

// Eight straight pixels per step, premultiplied as they are read; two rows per pmaddwd.
__attribute__((target("avx2"))) void VertAlpha8(const TColor32* const* rows, TColor32* dst, int width,
                                                const std::int16_t* w, int taps)
{
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (int t = 0; t < taps; t += 2) {
            const bool pair = t + 1 < taps;
            const __m256i wv =
                pair ? _mm256_broadcastd_epi32(WeightPair(w + t)) : _mm256_set1_epi32(std::uint16_t(w[t]));
            __m256i lo0, hi0, lo1 = zero, hi1 = zero;
            Premultiply8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + x)), lo0, hi0);
            if (pair)
                Premultiply8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + x)), lo1, hi1);
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(lo0, lo1), wv));  // pixels 0, 4
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(lo0, lo1), wv));  // pixels 1, 5
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi16(hi0, hi1), wv));  // pixels 2, 6
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi16(hi0, hi1), wv));  // pixels 3, 7
        }
        FinishPremul8(a0, a1, a2, a3, kPremulShift8);
        // Packing puts them in order: 0 1 2 3 | 4 5 6 7.
        const __m256i out = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    if (x < width) {
        std::vector<const TColor32*> tail(rows, rows + taps);
        for (const TColor32*& r : tail)
            r += x;
        VertAlpha8Scalar(tail.data(), dst + x, width - x, w, taps);
    }
}

}  // namespace

const TRowFilters kOpaqueAvx2 = {Horz8, Horz16, Vert8, Vert16, RowOpaque};
const TRowFilters kAlphaAvx2 = {HorzAlpha8, HorzAlpha16, VertAlpha8, VertAlpha16, RowOpaque};

#else

bool HaveAvx2()
{
    return false;
}
const TRowFilters kOpaqueAvx2 = {nullptr, nullptr, nullptr, nullptr, nullptr};
const TRowFilters kAlphaAvx2 = {nullptr, nullptr, nullptr, nullptr, nullptr};

#endif

}  // namespace huebench::resample
