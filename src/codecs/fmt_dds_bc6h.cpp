/*
 * Turns one 16-byte BC6H block into sixteen RGB triples of half-float bits, and single half floats
 * into floats. DecodeBc6hBlock finds the mode, follows its run list to gather the scattered
 * endpoint bits into fields, rebuilds the endpoints from them and blends a pair for each pixel.
 * The block is read in one forward pass, so mode bits, runs and indices have to be taken in that
 * order. The partition and weight tables come from the header shared with BC7.
 */
#include "codecs/fmt_dds_blocks.h"
#include "codecs/fmt_dds_bptc.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace huebench {

namespace {

// Endpoint fields: endpoint e (0..3; two a subset) and channel c (R, G, B) as e * 3 + c, and
// the partition number.
enum : std::uint8_t { R0, G0, B0, R1, G1, B1, R2, G2, B2, R3, G3, B3, Pn };

// The next bits of the block go into a field, starting at bit First and moving one bit a time
// towards bit Last (downwards where Last < First: some modes store high bits reversed).
struct TBc6Run {
    // {R0, 9, 0} fills bits 0 to 9 upwards, while {R0, 10, 15} puts its first bit into bit 15 and
    // its sixth into bit 10.
    std::uint8_t Field, Last, First;
};

// How one mode lays out its block. EndpointBits is the precision of the first endpoint and
// DeltaBits the stored width of the others for R, G and B; the two agree where Transformed is
// false. Transformed means that the others are signed differences from the first.
struct TBc6Mode {
    std::uint8_t Value, ModeBits, EndpointBits, DeltaBits[3];
    bool Transformed, TwoSubsets;
    TBc6Run Runs[26];
};

// The fourteen modes; mode values 19, 23, 27 and 31 are reserved. Each run list spans exactly
// the bits before the indices (82 with two subsets, 65 with one).
// clang-format off
constexpr TBc6Mode kBc6Modes[] = {
    {0, 2, 10, {5, 5, 5}, true, true,
     {{G2, 4, 4}, {B2, 4, 4}, {B3, 4, 4}, {R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 4, 0}, {G3, 4, 4},
      {G2, 3, 0}, {G1, 4, 0}, {B3, 0, 0}, {G3, 3, 0}, {B1, 4, 0}, {B3, 1, 1}, {B2, 3, 0}, {R2, 4, 0},
      {B3, 2, 2}, {R3, 4, 0}, {B3, 3, 3}, {Pn, 4, 0}}},
    {1, 2, 7, {6, 6, 6}, true, true,
     {{G2, 5, 5}, {G3, 4, 4}, {G3, 5, 5}, {R0, 6, 0}, {B3, 0, 0}, {B3, 1, 1}, {B2, 4, 4}, {G0, 6, 0},
      {B2, 5, 5}, {B3, 2, 2}, {G2, 4, 4}, {B0, 6, 0}, {B3, 3, 3}, {B3, 5, 5}, {B3, 4, 4}, {R1, 5, 0},
      {G2, 3, 0}, {G1, 5, 0}, {G3, 3, 0}, {B1, 5, 0}, {B2, 3, 0}, {R2, 5, 0}, {R3, 5, 0}, {Pn, 4, 0}}},
    {2, 5, 11, {5, 4, 4}, true, true,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 4, 0}, {R0, 10, 10}, {G2, 3, 0}, {G1, 3, 0}, {G0, 10, 10},
      {B3, 0, 0}, {G3, 3, 0}, {B1, 3, 0}, {B0, 10, 10}, {B3, 1, 1}, {B2, 3, 0}, {R2, 4, 0}, {B3, 2, 2},
      {R3, 4, 0}, {B3, 3, 3}, {Pn, 4, 0}}},
    {6, 5, 11, {4, 5, 4}, true, true,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 3, 0}, {R0, 10, 10}, {G3, 4, 4}, {G2, 3, 0}, {G1, 4, 0},
      {G0, 10, 10}, {G3, 3, 0}, {B1, 3, 0}, {B0, 10, 10}, {B3, 1, 1}, {B2, 3, 0}, {R2, 3, 0}, {B3, 0, 0},
      {B3, 2, 2}, {R3, 3, 0}, {G2, 4, 4}, {B3, 3, 3}, {Pn, 4, 0}}},
    {10, 5, 11, {4, 4, 5}, true, true,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 3, 0}, {R0, 10, 10}, {B2, 4, 4}, {G2, 3, 0}, {G1, 3, 0},
      {G0, 10, 10}, {B3, 0, 0}, {G3, 3, 0}, {B1, 4, 0}, {B0, 10, 10}, {B2, 3, 0}, {R2, 3, 0}, {B3, 1, 1},
      {B3, 2, 2}, {R3, 3, 0}, {B3, 4, 4}, {B3, 3, 3}, {Pn, 4, 0}}},
    {14, 5, 9, {5, 5, 5}, true, true,
     {{R0, 8, 0}, {B2, 4, 4}, {G0, 8, 0}, {G2, 4, 4}, {B0, 8, 0}, {B3, 4, 4}, {R1, 4, 0}, {G3, 4, 4},
      {G2, 3, 0}, {G1, 4, 0}, {B3, 0, 0}, {G3, 3, 0}, {B1, 4, 0}, {B3, 1, 1}, {B2, 3, 0}, {R2, 4, 0},
      {B3, 2, 2}, {R3, 4, 0}, {B3, 3, 3}, {Pn, 4, 0}}},
    {18, 5, 8, {6, 5, 5}, true, true,
     {{R0, 7, 0}, {G3, 4, 4}, {B2, 4, 4}, {G0, 7, 0}, {B3, 2, 2}, {G2, 4, 4}, {B0, 7, 0}, {B3, 3, 3},
      {B3, 4, 4}, {R1, 5, 0}, {G2, 3, 0}, {G1, 4, 0}, {B3, 0, 0}, {G3, 3, 0}, {B1, 4, 0}, {B3, 1, 1},
      {B2, 3, 0}, {R2, 5, 0}, {R3, 5, 0}, {Pn, 4, 0}}},
    {22, 5, 8, {5, 6, 5}, true, true,
     {{R0, 7, 0}, {B3, 0, 0}, {B2, 4, 4}, {G0, 7, 0}, {G2, 5, 5}, {G2, 4, 4}, {B0, 7, 0}, {G3, 5, 5},
      {B3, 4, 4}, {R1, 4, 0}, {G3, 4, 4}, {G2, 3, 0}, {G1, 5, 0}, {G3, 3, 0}, {B1, 4, 0}, {B3, 1, 1},
      {B2, 3, 0}, {R2, 4, 0}, {B3, 2, 2}, {R3, 4, 0}, {B3, 3, 3}, {Pn, 4, 0}}},
    {26, 5, 8, {5, 5, 6}, true, true,
     {{R0, 7, 0}, {B3, 1, 1}, {B2, 4, 4}, {G0, 7, 0}, {B2, 5, 5}, {G2, 4, 4}, {B0, 7, 0}, {B3, 5, 5},
      {B3, 4, 4}, {R1, 4, 0}, {G3, 4, 4}, {G2, 3, 0}, {G1, 4, 0}, {B3, 0, 0}, {G3, 3, 0}, {B1, 5, 0},
      {B2, 3, 0}, {R2, 4, 0}, {B3, 2, 2}, {R3, 4, 0}, {B3, 3, 3}, {Pn, 4, 0}}},
    {30, 5, 6, {6, 6, 6}, false, true,
     {{R0, 5, 0}, {G3, 4, 4}, {B3, 0, 0}, {B3, 1, 1}, {B2, 4, 4}, {G0, 5, 0}, {G2, 5, 5}, {B2, 5, 5},
      {B3, 2, 2}, {G2, 4, 4}, {B0, 5, 0}, {G3, 5, 5}, {B3, 3, 3}, {B3, 5, 5}, {B3, 4, 4}, {R1, 5, 0},
      {G2, 3, 0}, {G1, 5, 0}, {G3, 3, 0}, {B1, 5, 0}, {B2, 3, 0}, {R2, 5, 0}, {R3, 5, 0}, {Pn, 4, 0}}},
    {3, 5, 10, {10, 10, 10}, false, false,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 9, 0}, {G1, 9, 0}, {B1, 9, 0}}},
    {7, 5, 11, {9, 9, 9}, true, false,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 8, 0}, {R0, 10, 10}, {G1, 8, 0}, {G0, 10, 10}, {B1, 8, 0},
      {B0, 10, 10}}},
    {11, 5, 12, {8, 8, 8}, true, false,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 7, 0}, {R0, 10, 11}, {G1, 7, 0}, {G0, 10, 11}, {B1, 7, 0},
      {B0, 10, 11}}},
    {15, 5, 16, {4, 4, 4}, true, false,
     {{R0, 9, 0}, {G0, 9, 0}, {B0, 9, 0}, {R1, 3, 0}, {R0, 10, 15}, {G1, 3, 0}, {G0, 10, 15}, {B1, 3, 0},
      {B0, 10, 15}}},
};
// clang-format on

int SignExtend(int v, unsigned bits)
{
    // Counts the top bit as negative and ignores anything above it: 19 in 5 bits is 3 - 16 = -13.
    const int sign = 1 << (bits - 1);
    return (v & (sign - 1)) - (v & sign);
}

// An endpoint of `bits` bits to the 16-bit range (17-bit signed for the signed form), scaled so
// that interpolation and the final 31/64 (31/32) step land on finite half floats.
int Bc6Unquantize(int v, unsigned bits, bool isSigned)
{
    if (!isSigned) {
        // Of the modes in the table only the 16-bit one gets here, and its values already have
        // full range.
        if (bits >= 15)
            return v;
        if (v == 0)
            return 0;
        // The largest code goes exactly to the end of the range, which the formula below would
        // miss.
        if (v == (1 << bits) - 1)
            return 0xFFFF;
        // Lands in the middle of the code's step: 512 in 10 bits becomes 32800.
        return ((v << 15) + 0x4000) >> (bits - 1);
    }
    if (bits >= 16)
        return v;
    const bool negative = v < 0;
    // Works on the magnitude, so negative values mirror positive ones. With 10 bits, 511 and 512
    // both reach 0x7FFF, so -512 and -511 end up equal.
    const int m = negative ? -v : v;
    int u;
    if (m == 0)
        u = 0;
    else if (m >= (1 << (bits - 1)) - 1)
        u = 0x7FFF;
    else
        u = ((m << 15) + 0x4000) >> (bits - 1);
    return negative ? -u : u;
}

// Scales the blended value to the bits of a half float: unsigned 0xFFFF and signed 0x7FFF both
// become 0x7BFF, the largest finite half. Half floats store sign and magnitude, so a negative
// value is scaled as positive and then given the sign bit.
std::uint16_t Bc6Finish(int v, bool isSigned)
{
    if (!isSigned)
        return std::uint16_t((v * 31) >> 6);
    return v < 0 ? std::uint16_t(0x8000 | (((-v) * 31) >> 5)) : std::uint16_t((v * 31) >> 5);
}

}  // namespace

// Whether the values are signed comes from the texture's format; the block itself does not tell.
// The results are raw half-float bits, to be passed through HalfToFloat.
void DecodeBc6hBlock(const std::uint8_t* p, bool isSigned, std::uint16_t half[16][3])
{
    // Low bits 0 and 1 are complete two-bit modes. With 2 or 3 there, the mode number takes five
    // bits: a low byte ending in 00110 is mode 6.
    unsigned value = p[0] & 3;
    if (value >= 2)
        value = p[0] & 31;
    const TBc6Mode* m = nullptr;
    for (const TBc6Mode& mode : kBc6Modes)
        if (mode.Value == value)
            m = &mode;
    if (!m) {  // reserved: black
        std::memset(half, 0, sizeof(std::uint16_t) * 16 * 3);
        return;
    }
    bptc::TBlockBits bits(p);
    // The mode was read straight from the first byte, so its bits still have to be passed over.
    bits.Get(m->ModeBits);
    int field[13] = {};
    for (const TBc6Run& run : m->Runs) {
        if (run.Field == R0 && run.Last == 0 && run.First == 0)
            break;  // zeroed: the end of a shorter list (no mode has a one-bit run into R0)
        const int step = run.Last >= run.First ? 1 : -1;
        // The end is tested after the bit is placed, so Last is included in either direction and
        // one-bit runs work.
        for (int b = run.First;; b += step) {
            // Bits are merged in, because one field can be spread over several runs.
            field[run.Field] |= int(bits.Get(1)) << b;
            if (b == run.Last)
                break;
        }
    }
    const unsigned ends = m->TwoSubsets ? 4 : 2, prec = m->EndpointBits;
    int e[4][3];
    for (unsigned c = 0; c < 3; ++c) {
        e[0][c] = isSigned ? SignExtend(field[c], prec) : field[c];
        for (unsigned i = 1; i < ends; ++i) {
            int v = field[i * 3 + c];
            // Differences are signed even in the unsigned format; endpoints stored in full are
            // signed only in the signed one.
            if (m->Transformed || isSigned)
                v = SignExtend(v, m->Transformed ? m->DeltaBits[c] : prec);
            if (m->Transformed) {
                // Deltas from the first endpoint, wrapping within its precision.
                v = (e[0][c] + v) & ((1 << prec) - 1);
                if (isSigned)
                    v = SignExtend(v, prec);
            }
            e[i][c] = v;
        }
        // Widening has to wait until the differences are added, since they refer to the first
        // endpoint at its stored precision.
        for (unsigned i = 0; i < ends; ++i)
            e[i][c] = Bc6Unquantize(e[i][c], prec, isSigned);
    }
    const unsigned partition = unsigned(field[Pn]) & 31;
    const unsigned indexBits = m->TwoSubsets ? 3 : 4;
    for (unsigned i = 0; i < 16; ++i) {
        // An anchor pixel's index is stored without its top bit, which is zero. That makes the
        // block come out even: 82 + 48 - 2 bits with two subsets, 65 + 64 - 1 with one.
        const bool anchor = i == 0 || (m->TwoSubsets && i == bptc::kBc7Anchor2[partition]);
        const unsigned index = bits.Get(indexBits - (anchor ? 1 : 0));
        // The partition word holds one bit a pixel, pixel i in bit i, and the bit picks the
        // endpoint pair.
        const unsigned s = m->TwoSubsets ? (bptc::kBc7Partitions2[partition] >> i) & 1 : 0;
        const int w = indexBits == 3 ? bptc::kWeights3[index] : bptc::kWeights4[index];
        for (unsigned c = 0; c < 3; ++c)
            half[i][c] = Bc6Finish((e[2 * s][c] * (64 - w) + e[2 * s + 1][c] * w + 32) >> 6, isSigned);
    }
}

float HalfToFloat(std::uint16_t h)
{
    const int exponent = (h >> 10) & 31, mantissa = h & 1023;
    float v;
    // Zero and the subnormals have no implied leading one: a mantissa of 1 is 2 to the power -24.
    if (exponent == 0)
        v = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        v = std::ldexp(float(mantissa | 1024), exponent - 25);
    return (h & 0x8000) ? -v : v;
}

}  // namespace huebench
