#pragma once
// Internals of the separable resampler, shared by its scalar and SIMD row filters.
#include "imaging/resample.h"

#include <cstdint>
#include <vector>

namespace huebench::resample {

// Weights are fixed point: 1.0 is 1 << kWeightBits, small enough that 8-bit samples times
// weights, summed over any window, stay far inside int32.
constexpr int kWeightBits = 14;
constexpr int kWeightRound = 1 << (kWeightBits - 1);

// One axis: every destination pixel reads the same number of consecutive source pixels (Taps),
// starting at Start[i]; windows near an edge are shifted inwards with zero weights, and taps that
// fell outside the image have been added onto the edge pixel (edge repeat). The Taps weights of
// each pixel sum to exactly 1 << kWeightBits, so flat areas stay exactly flat.
struct TAxisWeights {
    bool Identity = false;  // same size: the axis is not filtered
    int Taps = 0;
    std::vector<int> Start;
    std::vector<std::int16_t> Weights;  // Taps per destination pixel
    // For the SIMD horizontal filter: each group of four taps w0..w3 as w0 w1 repeated four
    // times then w2 w3 repeated four times, Taps / 4 groups per destination pixel.
    std::vector<std::int16_t> Spread;
};

// align: Taps is rounded up to a multiple of it when the source is long enough.
TAxisWeights MakeAxisWeights(int srcSize, int dstSize, const TKernelInfo& kernel, int align);

// The intermediate rows between the passes hold four int16 channels per pixel with
// kInterBits fraction bits: no second rounding to 8 bits, and overshoot of sharpening kernels
// (up to twice the range) is kept for the second pass.
constexpr int kInterBits = 6;
using TInter = std::int16_t;

// Row filters: Horz8 and Vert8 go from 8-bit pixels to 8-bit pixels (used when the other axis
// is not filtered), Horz16 writes an intermediate row, Vert16 reads them. Opaque ones filter the
// four channels directly; alpha ones filter premultiplied pixels (intermediate rows stay
// premultiplied) and write straight colour.
struct TRowFilters {
    void (*Horz8)(const TColor32* src, TColor32* dst, int dstWidth, const TAxisWeights& ax);
    void (*Horz16)(const TColor32* src, TInter* dst, int dstWidth, const TAxisWeights& ax);
    void (*Vert8)(const TColor32* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps);
    void (*Vert16)(const TInter* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps);
    bool (*RowOpaque)(const TColor32* row, int width);
};

extern const TRowFilters kOpaqueScalar;
extern const TRowFilters kAlphaScalar;
// The same filters with AVX2, bit for bit the same results; only use them when HaveAvx2().
extern const TRowFilters kOpaqueAvx2;
extern const TRowFilters kAlphaAvx2;
bool HaveAvx2();
// The filters for an image: alpha-weighted or direct, scalar reference or the fastest the CPU has.
const TRowFilters& PickFilters(bool alpha, bool scalar);

// Helpers the SIMD filters share with the scalar ones.
void VertOpaque8Scalar(const TColor32* const* rows, TColor32* dst, int width, const std::int16_t* w,
                       int taps);
bool RowOpaqueScalar(const TColor32* row, int width);

// Premultiplied pixels for the alpha-weighted filters: B G R times alpha and alpha times 255, all
// scaled by 128 / 255 (rounded down), so one level of alpha is 128 and white at any alpha has
// exactly the value of its alpha: colours of fully transparent pixels cannot bleed in and a flat
// colour stays exact. The largest value, 32640, leaves int16 room for pmaddwd.
constexpr unsigned kPremulFactor = 32897;  // (x * 32897) >> 16 is x * 128 / 255 rounded down
inline void Premultiply(TColor32 p, TInter* out)
{
    const unsigned a = p >> 24;
    out[0] = TInter(((p & 0xFF) * a * kPremulFactor) >> 16);
    out[1] = TInter((((p >> 8) & 0xFF) * a * kPremulFactor) >> 16);
    out[2] = TInter((((p >> 16) & 0xFF) * a * kPremulFactor) >> 16);
    out[3] = TInter((255u * a * kPremulFactor) >> 16);
}
void PremultiplyRowScalar(const TColor32* src, TInter* dst, int width);
// A per-thread row of at least pixels premultiplied pixels.
TInter* PremulScratch(std::size_t pixels);
// Premultiplied sums to a pixel: alpha is sum[3] >> shift (rounded), colour is 255 x sum / sum[3]
// in float, clamped and rounded to nearest even.
TColor32 FinishPremul(const int sum[4], int shift);
// Weights times premultiplied 8-bit pixels (alpha 128 a level): 14 + 7 bits to shift away.
constexpr int kPremulShift8 = kWeightBits + 7;
// The intermediate rows hold premultiplied values at 64 a level of alpha, as opaque ones hold
// kInterBits fractions: headroom for overshoot.
constexpr int kPremulInterShift = kWeightBits + 1;
constexpr int kPremulShift16 = kWeightBits + kInterBits;
void VertAlpha8Scalar(const TColor32* const* rows, TColor32* dst, int width, const std::int16_t* w, int taps);

}  // namespace huebench::resample
