/*
 * Decodes one 4x4 texture block, BC1 to BC7, into sixteen 32-bit pixels in row order.
 * DecodeTextureBlock sends BC7 and BC6H to decoders of their own and builds BC4 and BC5 from one
 * or two channel blocks. BC1, BC2 and BC3 share the color palette code, the latter two taking
 * alpha from the 8 bytes in front of the colors. No state is kept between blocks, so they can be
 * decoded in any order.
 */
#include "codecs/fmt_dds_blocks.h"

#include "codecs/fmt_dds_bptc.h"
#include "codecs/fmt_reader.h"
#include "imaging/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace huebench {

namespace {

// Repeats the top bits below the value, so that 0 stays 0 and the maximum becomes 255: 16 in 5
// bits gives 128 + 4 = 132. A width other than 5 is treated as 6.
std::uint8_t Expand(unsigned v, unsigned bits)
{
    return std::uint8_t(bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4));
}

// The four colors of a BC1 color block; in three-color mode (c0 <= c1, BC1 only) the fourth is
// transparent black.
void BlockPalette(const std::uint8_t* p, bool allowThreeColor, TColor32 colors[4])
{
    // Both ends are little-endian 16-bit colors with 5 bits of red at the top, 6 of green and 5 of
    // blue.
    unsigned c0 = p[0] | (p[1] << 8), c1 = p[2] | (p[3] << 8);
    int rgb[4][3];
    for (int i = 0; i < 2; ++i) {
        unsigned c = i ? c1 : c0;
        rgb[i][0] = Expand(c >> 11, 5);
        rgb[i][1] = Expand((c >> 5) & 63, 6);
        rgb[i][2] = Expand(c & 31, 5);
    }
    // The order of the two ends is itself the mode switch, compared on the packed values before
    // they are expanded.
    const bool four = c0 > c1 || !allowThreeColor;
    for (int k = 0; k < 3; ++k) {
        if (four) {
            // The added 1 rounds to the nearest third: ends of 255 and 0 give 170 and 85.
            rgb[2][k] = (2 * rgb[0][k] + rgb[1][k] + 1) / 3;
            rgb[3][k] = (rgb[0][k] + 2 * rgb[1][k] + 1) / 3;
        } else {
            rgb[2][k] = (rgb[0][k] + rgb[1][k] + 1) / 2;
            rgb[3][k] = 0;
        }
    }
    for (int i = 0; i < 4; ++i)
        colors[i] = MakeColor32(std::uint8_t(rgb[i][0]), std::uint8_t(rgb[i][1]), std::uint8_t(rgb[i][2]),
                                i == 3 && !four ? 0 : 255);
}

// A BC4 block (also BC3's alpha, and each half of BC5): two 8-bit ends and a 3-bit index per
// pixel into the ramp between them.
void DecodeChannelBlock(const std::uint8_t* p, std::uint8_t out[16])
{
    // The two ends keep places 0 and 1, and the ramp between them starts at place 2.
    unsigned a[8] = {p[0], p[1]};
    if (a[0] > a[1]) {
        // First end larger: six steps between the ends. With 255 and 0 the first is (1530 + 3) / 7
        // = 219.
        for (unsigned i = 1; i < 7; ++i)
            a[i + 1] = ((7 - i) * a[0] + i * a[1] + 3) / 7;
    } else {
        // Otherwise four steps, which leaves two places for exact 0 and 255. With ends 0 and 255
        // the first step is 257 / 5 = 51.
        for (unsigned i = 1; i < 5; ++i)
            a[i + 1] = ((5 - i) * a[0] + i * a[1] + 2) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // Three-bit indices cross byte borders, so the six bytes are joined into one word first,
    // lowest byte first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(p[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i] = std::uint8_t(a[(bits >> (3 * i)) & 7]);
}

// The signed form: ends of -127..127 (-128 counts as -127), the ramp in signed steps, and -1..1
// mapped onto 0..255.
void DecodeSignedChannelBlock(const std::uint8_t* p, std::uint8_t out[16])
{
    const int e0 = std::max(-127, int(std::int8_t(p[0]))), e1 = std::max(-127, int(std::int8_t(p[1])));
    int a[8] = {e0, e1};
    const int steps = e0 > e1 ? 7 : 5;
    // Rounds to nearest, halves away from zero, so positive and negative ramps mirror each other;
    // integer division would pull both towards zero.
    for (int i = 1; i < steps; ++i)
        a[i + 1] = int(std::lround(double((steps - i) * e0 + i * e1) / steps));
    if (steps == 5) {
        a[6] = -127;
        a[7] = 127;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(p[2 + i]) << (8 * i);
    // Shifts the range to 0..254 and scales it with rounding: -127 becomes 0, 0 becomes 128 and
    // 127 becomes 255.
    for (int i = 0; i < 16; ++i)
        out[i] = std::uint8_t(((a[(bits >> (3 * i)) & 7] + 127) * 255 + 127) / 254);
}

// --- BC7 ---
// Three subsets: two bits a pixel (pixel 0 in the lowest bits).
constexpr std::uint32_t kBc7Partitions3[64] = {
    0xAA685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8, 0xA5A50000, 0xA0A05050, 0x5555A0A0, 0x5A5A5050,
    0xAA550000, 0xAA555500, 0xAAAA5500, 0x90909090, 0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250,
    0xA5945040, 0x0A425054, 0xA5A5A500, 0x55A0A0A0, 0xA8A85454, 0x6A6A4040, 0xA4A45000, 0x1A1A0500,
    0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400, 0xA08585A0, 0xAA821414, 0x50A4A450, 0x6A5A0200,
    0xA9A58000, 0x5090A0A8, 0xA8A09050, 0x24242424, 0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50,
    0x500AA550, 0xAAAA4444, 0x66660000, 0xA5A0A5A0, 0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600,
    0xAA444444, 0x54A854A8, 0x95809580, 0x96969600, 0xA85454A8, 0x80959580, 0xAA141414, 0x96960000,
    0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000, 0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254,
};
// The anchor pixels of the second and third of three subsets.
constexpr std::uint8_t kBc7Anchor3a[64] = {
    3,  3,  15, 15, 8, 3,  15, 15, 8,  8,  6, 6,  6, 5,  3, 3,  3,  3,  8,  15, 3,  3,
    6,  10, 5,  8,  8, 6,  8,  5,  15, 15, 8, 15, 3, 5,  6, 10, 8,  15, 15, 3,  15, 5,
    15, 15, 15, 15, 3, 15, 5,  5,  5,  8,  5, 10, 5, 10, 8, 13, 15, 12, 3,  3,
};
constexpr std::uint8_t kBc7Anchor3b[64] = {
    15, 8, 8, 3,  15, 15, 3,  8,  15, 15, 15, 15, 15, 15, 15, 8,  15, 8,  15, 3,  15, 8,
    15, 8, 3, 15, 6,  10, 15, 15, 10, 8,  15, 3,  15, 10, 10, 8,  9,  10, 6,  15, 8,  15,
    3,  6, 6, 8,  15, 3,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3,  15, 15, 8,
};

// Bit widths of one mode's fields, in which zero means the field is absent. EndpointPBits stands
// for one extra low bit for each end, SharedPBits for one bit used by both ends of a subset.
struct TBc7Mode {
    std::uint8_t Subsets, PartitionBits, RotationBits, SelectorBits, ColorBits, AlphaBits, EndpointPBits,
        SharedPBits, IndexBits, Index2Bits;
};
// Indexed by mode number. Each row has to add up to 128 bits: mode 6 has 7 mode bits, 8 values of
// 7 bits, 2 P-bits and 64 - 1 index bits.
constexpr TBc7Mode kBc7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

// Blends two ends with weights that add up to 64, rounding before the shift. The index width picks
// the weight table, and a width other than 2 or 3 means 4.
unsigned Bc7Interpolate(unsigned e0, unsigned e1, unsigned index, unsigned bits)
{
    using namespace bptc;
    const unsigned w = bits == 2 ? kWeights2[index] : bits == 3 ? kWeights3[index] : kWeights4[index];
    return ((64 - w) * e0 + w * e1 + 32) >> 6;
}

void DecodeBc7Block(const std::uint8_t* p, TColor32 px[16])
{
    // The mode is the number of zero bits below the lowest set bit: a first byte of 0x40 is mode
    // 6, with 7 bits to pass over.
    unsigned mode = 0;
    while (mode < 8 && !(p[0] & (1u << mode)))
        ++mode;
    if (mode == 8) {  // reserved: transparent black
        for (int i = 0; i < 16; ++i)
            px[i] = 0;
        return;
    }
    const TBc7Mode& m = kBc7Modes[mode];
    bptc::TBlockBits bits(p);
    bits.Get(mode + 1);
    const unsigned partition = bits.Get(m.PartitionBits), rotation = bits.Get(m.RotationBits),
                   selector = bits.Get(m.SelectorBits);
    unsigned ends[3][2][4] = {};  // subset, end, channel R G B A
    // The block stores all the reds, then the greens, blues and alphas, so the channel loop has to
    // be the outer one.
    for (unsigned c = 0; c < 4; ++c) {
        const unsigned n = c < 3 ? m.ColorBits : m.AlphaBits;
        for (unsigned s = 0; s < m.Subsets; ++s)
            for (unsigned e = 0; e < 2; ++e)
                ends[s][e][c] = bits.Get(n);
    }
    // P-bits follow all the endpoint values and so cannot be read along with them.
    unsigned pbit[3][2] = {};
    if (m.EndpointPBits)
        for (unsigned s = 0; s < m.Subsets; ++s)
            for (unsigned e = 0; e < 2; ++e)
                pbit[s][e] = bits.Get(1);
    if (m.SharedPBits)
        for (unsigned s = 0; s < m.Subsets; ++s)
            pbit[s][0] = pbit[s][1] = bits.Get(1);
    // To 8 bits: the P-bit below the stored bits, then the top bits repeated into the rest.
    const bool hasP = m.EndpointPBits || m.SharedPBits;
    for (unsigned s = 0; s < m.Subsets; ++s)
        for (unsigned e = 0; e < 2; ++e)
            for (unsigned c = 0; c < 4; ++c) {
                unsigned n = c < 3 ? m.ColorBits : m.AlphaBits;
                // A mode without stored alpha is opaque.
                if (n == 0) {
                    ends[s][e][c] = 255;
                    continue;
                }
                unsigned v = ends[s][e][c];
                if (hasP) {
                    v = (v << 1) | pbit[s][e];
                    ++n;
                }
                // In mode 0 a stored 9 with P-bit 1 is 19 in 5 bits; moved up it is 152, and its
                // own top bits fill the gap to give 156.
                v <<= 8 - n;
                ends[s][e][c] = v | (v >> n);
            }
    auto subsetOf = [&](unsigned i) -> unsigned {
        if (m.Subsets == 2)
            return (bptc::kBc7Partitions2[partition] >> i) & 1;
        if (m.Subsets == 3)
            return (kBc7Partitions3[partition] >> (2 * i)) & 3;
        return 0;
    };
    // Each subset has one anchor pixel, whose index is stored one bit short because its top bit is
    // zero. Getting an anchor wrong would shift the indices of all later pixels.
    auto isAnchor = [&](unsigned i) {
        return i == 0 || (m.Subsets == 2 && i == bptc::kBc7Anchor2[partition]) ||
               (m.Subsets == 3 && (i == kBc7Anchor3a[partition] || i == kBc7Anchor3b[partition]));
    };
    unsigned index1[16], index2[16] = {};
    for (unsigned i = 0; i < 16; ++i)
        index1[i] = bits.Get(m.IndexBits - (isAnchor(i) ? 1 : 0));
    // The second index set comes after the whole first one. Only modes 4 and 5 have it, both with
    // a single subset, so pixel 0 is its only anchor.
    if (m.Index2Bits)
        for (unsigned i = 0; i < 16; ++i)
            index2[i] = bits.Get(m.Index2Bits - (i == 0 ? 1 : 0));
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned s = subsetOf(i);
        unsigned colorIndex = index1[i], colorBits = m.IndexBits, alphaIndex = index1[i],
                 alphaBits = m.IndexBits;
        // With two index sets, color uses the first and alpha the second, unless the selector
        // swaps them. The widths move along, since mode 4 has 2-bit and 3-bit sets.
        if (m.Index2Bits) {
            if (selector) {
                colorIndex = index2[i];
                colorBits = m.Index2Bits;
            } else {
                alphaIndex = index2[i];
                alphaBits = m.Index2Bits;
            }
        }
        unsigned rgba[4];
        for (unsigned c = 0; c < 3; ++c)
            rgba[c] = Bc7Interpolate(ends[s][0][c], ends[s][1][c], colorIndex, colorBits);
        rgba[3] = Bc7Interpolate(ends[s][0][3], ends[s][1][3], alphaIndex, alphaBits);
        // Rotation 1, 2 or 3 means that alpha traded places with red, green or blue in the stored
        // ends. It is undone after blending, because the channels may use different indices.
        if (rotation)
            std::swap(rgba[3], rgba[rotation - 1]);
        px[i] = MakeColor32(std::uint8_t(rgba[0]), std::uint8_t(rgba[1]), std::uint8_t(rgba[2]),
                            std::uint8_t(rgba[3]));
    }
}

void DecodeBc6hPixels(const std::uint8_t* p, bool isSigned, TColor32 px[16])
{
    std::uint16_t half[16][3];
    DecodeBc6hBlock(p, isSigned, half);
    // Shown as the other float formats are: linear, 0..1 to 0..255, the rest clamped.
    for (int i = 0; i < 16; ++i)
        px[i] =
            MakeColor32(fmt::MapFloatTo8(HalfToFloat(half[i][0])), fmt::MapFloatTo8(HalfToFloat(half[i][1])),
                        fmt::MapFloatTo8(HalfToFloat(half[i][2])));
}

}  // namespace

// The caller has to provide a whole block at p: 8 bytes for BC1 and BC4, 16 for the others.
void DecodeTextureBlock(TBlockFormat layout, const std::uint8_t* p, TColor32 px[16])
{
    if (layout == TBlockFormat::Bc7) {
        DecodeBc7Block(p, px);
        return;
    }
    if (layout == TBlockFormat::Bc6hU || layout == TBlockFormat::Bc6hS) {
        DecodeBc6hPixels(p, layout == TBlockFormat::Bc6hS, px);
        return;
    }
    if (layout == TBlockFormat::Bc4 || layout == TBlockFormat::Bc5 || layout == TBlockFormat::Bc4S ||
        layout == TBlockFormat::Bc5S) {
        // One channel as gray; two as red and green (blue empty), as renderers read them.
        const bool sign = layout == TBlockFormat::Bc4S || layout == TBlockFormat::Bc5S;
        const bool two = layout == TBlockFormat::Bc5 || layout == TBlockFormat::Bc5S;
        // The second array is filled, and read, only for the two-channel forms.
        std::uint8_t r[16], g[16];
        (sign ? DecodeSignedChannelBlock : DecodeChannelBlock)(p, r);
        if (two)
            (sign ? DecodeSignedChannelBlock : DecodeChannelBlock)(p + 8, g);
        for (int i = 0; i < 16; ++i)
            px[i] = two ? MakeColor32(r[i], g[i], 0) : MakeColor32(r[i], r[i], r[i]);
        return;
    }
    std::uint8_t alpha[16];
    std::memset(alpha, 255, sizeof alpha);
    if (layout == TBlockFormat::Bc2) {
        for (int i = 0; i < 16; ++i) {
            // Four bits a pixel, low half of the byte first: pixel 0 is in the low half of byte 0
            // and pixel 1 in the high half.
            unsigned a4 = (p[i / 2] >> (4 * (i % 2))) & 15;
            // Multiplying by 17 repeats the four bits, so 15 becomes 255 and 8 becomes 136.
            alpha[i] = std::uint8_t(a4 * 17);
        }
        // Moves on to the color half, which is laid out like a BC1 block.
        p += 8;
    } else if (layout == TBlockFormat::Bc3) {
        DecodeChannelBlock(p, alpha);
        p += 8;
    }
    TColor32 colors[4];
    // Only BC1 may use the three-color mode; the others get four colors whatever the order of the
    // ends.
    BlockPalette(p, layout == TBlockFormat::Bc1, colors);
    // The top byte is widened before its shift, because shifted as an int it could run into the
    // sign bit.
    std::uint32_t indices = p[4] | (p[5] << 8) | (p[6] << 16) | (std::uint32_t(p[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        TColor32 c = colors[(indices >> (2 * i)) & 3];
        // BC1 keeps the alpha of its palette entry, while BC2 and BC3 replace it with the
        // separately stored one.
        px[i] = layout == TBlockFormat::Bc1 ? c : (c & 0x00FFFFFFu) | (TColor32(alpha[i]) << 24);
    }
}

}  // namespace huebench
