// AVX2 versions of the opaque row filters. They do the very same integer arithmetic as the scalar
// filters (16-bit samples times 16-bit weights summed in int32 by pmaddwd, then the same rounding
// shift and clamp), so their results match bit for bit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/resample_engine.h"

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
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(px, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spreadW))));
    }
    if (t < taps) {
        // Up to three taps left (only when the window could not be padded): pairs in the low lane.
        const __m128i spread2 = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
        __m128i sum = _mm_setzero_si128();
        for (; t + 2 <= taps; t += 2) {
            const __m128i px = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + t)), spread2);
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

// Two destination pixels at a time: their lane sums are folded together so one rounding, shift
// and pack serves both. Returns pixel i's B G R A sums in the low lane and pixel i + 1's in the
// high lane.
template <typename Emit>
__attribute__((target("avx2"))) inline void HorzRow(const TColor32* src, int dstWidth, const TAxisWeights& ax, Emit emit)
{
    const int taps = ax.Taps;
    const std::size_t groups = std::size_t(taps / 4) * 16;
    const std::int16_t* w = ax.Weights.data();
    const std::int16_t* sw = ax.Spread.data();
    int i = 0;
    for (; i + 2 <= dstWidth; i += 2) {
        const __m256i a = HorzSums(src + ax.Start[i], w + std::size_t(i) * std::size_t(taps), sw + std::size_t(i) * groups, taps);
        const __m256i b = HorzSums(src + ax.Start[i + 1], w + std::size_t(i + 1) * std::size_t(taps),
                                   sw + std::size_t(i + 1) * groups, taps);
        emit(i, _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)), 2);
    }
    if (i < dstWidth) {
        const __m256i a = HorzSums(src + ax.Start[i], w + std::size_t(i) * std::size_t(taps), sw + std::size_t(i) * groups, taps);
        emit(i, _mm256_castsi128_si256(_mm_add_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1))), 1);
    }
}

__attribute__((target("avx2"))) void Horz8(const TColor32* src, TColor32* dst, int dstWidth, const TAxisWeights& ax)
{
    const __m256i round = _mm256_set1_epi32(kWeightRound);
    HorzRow(src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
        sum = _mm256_srai_epi32(_mm256_add_epi32(sum, round), kWeightBits);
        __m128i px = _mm_packs_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        px = _mm_packus_epi16(px, px);
        if (n == 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), px);
        else
            dst[i] = TColor32(_mm_cvtsi128_si32(px));
    });
}

__attribute__((target("avx2"))) void Horz16(const TColor32* src, TInter* dst, int dstWidth, const TAxisWeights& ax)
{
    constexpr int shift = kWeightBits - kInterBits;
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    HorzRow(src, dstWidth, ax, [&](int i, __m256i sum, int n) __attribute__((target("avx2"))) {
        sum = _mm256_srai_epi32(_mm256_add_epi32(sum, round), shift);
        const __m128i px = _mm_packs_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        if (n == 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * std::size_t(i)), px);
        else
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 4 * std::size_t(i)), px);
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
            const __m256i wv = pair ? _mm256_broadcastd_epi32(WeightPair(w + t)) : _mm256_set1_epi32(std::uint16_t(w[t]));
            const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + x));
            const __m256i r1 = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + x)) : zero;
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

// Intermediate rows are int16 already: interleaving two rows' words pairs them for pmaddwd.
// Four pixels per 256-bit load; two loads per row and step.
__attribute__((target("avx2"))) void Vert16(const TInter* const* rows, TColor32* dst, int width,
                                            const std::int16_t* w, int taps)
{
    constexpr int shift = kWeightBits + kInterBits;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        const std::size_t off = 4 * std::size_t(x);
        for (int t = 0; t < taps; t += 2) {
            const bool pair = t + 1 < taps;
            const __m256i wv = pair ? _mm256_broadcastd_epi32(WeightPair(w + t)) : _mm256_set1_epi32(std::uint16_t(w[t]));
            const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + off));
            const __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + off + 16));
            const __m256i p1 = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + off)) : zero;
            const __m256i q1 = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + off + 16)) : zero;
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(p0, p1), wv));  // pixels 0, 2
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(p0, p1), wv));  // pixels 1, 3
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi16(q0, q1), wv));  // pixels 4, 6
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi16(q0, q1), wv));  // pixels 5, 7
        }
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
        __m128i sum = _mm_srai_epi32(_mm_add_epi32(_mm_setr_epi32(b, g, r, a), _mm_set1_epi32(1 << (shift - 1))), shift);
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

// Alpha-weighted filters in float, lane for lane the scalar ones' arithmetic (same products, same
// order of sums, no fused multiply-add), so the results match bit for bit. Each pixel becomes
// B G R 1 times weight x alpha: the fourth lane sums weight x alpha.
__attribute__((target("avx2"))) inline __m256 AlphaTerm(__m256 v, __m256 w)
{
    const __m256 wa = _mm256_mul_ps(w, _mm256_permute_ps(v, 0xFF));
    return _mm256_mul_ps(wa, _mm256_blend_ps(v, _mm256_set1_ps(1.0f), 0x88));
}

// Even taps in the low lane, odd taps in the high lane, then the two added: as the scalar filter.
template <typename Out>
__attribute__((target("avx2"))) void HorzAlpha(const TColor32* src, Out* dst, int dstWidth, const TAxisWeights& ax)
{
    const int taps = ax.Taps;
    const __m256i pairIndex = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    for (int i = 0; i < dstWidth; ++i) {
        const TColor32* s = src + ax.Start[i];
        const std::int16_t* w = ax.Weights.data() + std::size_t(i) * std::size_t(taps);
        __m256 acc = _mm256_setzero_ps();
        int t = 0;
        for (; t + 2 <= taps; t += 2) {
            const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + t))));
            const __m256 wv = _mm256_cvtepi32_ps(
                _mm256_permutevar8x32_epi32(_mm256_cvtepi16_epi32(WeightPair(w + t)), pairIndex));
            acc = _mm256_add_ps(acc, AlphaTerm(v, wv));
        }
        if (t < taps) {
            const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_cvtsi32_si128(int(s[t]))));
            const __m256 wv = _mm256_setr_ps(w[t], w[t], w[t], w[t], 0, 0, 0, 0);
            acc = _mm256_add_ps(acc, AlphaTerm(v, wv));
        }
        alignas(16) float sum[4];
        _mm_store_ps(sum, _mm_add_ps(_mm256_castps256_ps128(acc), _mm256_extractf128_ps(acc, 1)));
        if constexpr (sizeof(Out) == sizeof(TColor32))
            dst[i] = FinishAlpha8(sum);
        else
            FinishAlpha16(sum, dst + 4 * std::size_t(i));
    }
}

__attribute__((target("avx2"))) void HorzAlpha8(const TColor32* src, TColor32* dst, int dstWidth, const TAxisWeights& ax)
{
    HorzAlpha(src, dst, dstWidth, ax);
}

__attribute__((target("avx2"))) void HorzAlpha16(const TColor32* src, TInter* dst, int dstWidth, const TAxisWeights& ax)
{
    HorzAlpha(src, dst, dstWidth, ax);
}

template <typename In>
__attribute__((target("avx2"))) inline __m256 LoadTwo(const In* p)
{
    if constexpr (sizeof(In) == sizeof(TColor32))
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    else
        return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// Two pixels per 256-bit lane pair, four per step; taps in order, as the scalar filter.
template <typename In>
__attribute__((target("avx2"))) void VertAlpha(const In* const* rows, TColor32* dst, int width, const std::int16_t* w,
                                               int taps)
{
    constexpr std::size_t step = sizeof(In) == sizeof(TColor32) ? 1 : 4;  // In elements per pixel
    alignas(32) float sum[16];
    int x = 0;
    for (; x < width; x += 4) {
        const int n = std::min(4, width - x);
        __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps();
        if (n == 4) {
            for (int t = 0; t < taps; ++t) {
                const __m256 wv = _mm256_set1_ps(float(w[t]));
                const In* p = rows[t] + step * std::size_t(x);
                a0 = _mm256_add_ps(a0, AlphaTerm(LoadTwo(p), wv));
                a1 = _mm256_add_ps(a1, AlphaTerm(LoadTwo(p + 2 * step), wv));
            }
        } else {
            // The last one to three pixels: one at a time in the low lane.
            for (int k = 0; k < n; ++k) {
                __m256 acc = _mm256_setzero_ps();
                for (int t = 0; t < taps; ++t) {
                    const In* p = rows[t] + step * std::size_t(x + k);
                    __m256 v;
                    if constexpr (sizeof(In) == sizeof(TColor32))
                        v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_cvtsi32_si128(int(*p))));
                    else
                        v = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
                    acc = _mm256_add_ps(acc, AlphaTerm(v, _mm256_set1_ps(float(w[t]))));
                }
                _mm_store_ps(sum + 4 * k, _mm256_castps256_ps128(acc));
            }
        }
        if (n == 4) {
            _mm256_store_ps(sum, a0);
            _mm256_store_ps(sum + 8, a1);
        }
        for (int k = 0; k < n; ++k) {
            if constexpr (sizeof(In) == sizeof(TColor32))
                dst[x + k] = FinishAlpha8(sum + 4 * k);
            else
                dst[x + k] = FinishAlpha8From16(sum + 4 * k);
        }
    }
}

__attribute__((target("avx2"))) void VertAlpha8(const TColor32* const* rows, TColor32* dst, int width,
                                                const std::int16_t* w, int taps)
{
    VertAlpha(rows, dst, width, w, taps);
}

__attribute__((target("avx2"))) void VertAlpha16(const TInter* const* rows, TColor32* dst, int width,
                                                 const std::int16_t* w, int taps)
{
    VertAlpha(rows, dst, width, w, taps);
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
