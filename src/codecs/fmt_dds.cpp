#include "codecs/fmt_dds.h"

#include "codecs/fmt_reader.h"

#include <bit>
#include <cstring>
#include <utility>

namespace huebench {

namespace {

using fmt::TSpanReader;

constexpr std::size_t kHeaderEnd = 128;  // magic + 124-byte header
constexpr std::size_t kDx10HeaderSize = 20;

// Pixel format flags.
constexpr std::uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCc = 0x4, kRgb = 0x40,
                        kLuminance = 0x20000;

constexpr std::uint32_t FourCc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
           (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

enum class TLayout { Masks, Bc1, Bc2, Bc3, Bc4, Bc5, Bc7, Rgba8, Bgra8, Bgrx8 };

struct TDdsInfo {
    int Width = 0, Height = 0;
    std::uint32_t Flags = 0, BitCount = 0, Masks[4] = {};  // R, G, B, A
    TLayout Layout = TLayout::Masks;
    std::size_t DataOffset = kHeaderEnd;
};

bool ReadInfo(std::span<const std::uint8_t> data, TDdsInfo& info)
{
    TSpanReader r(data);
    if (r.U32LE() != FourCc("DDS ") || r.U32LE() != 124)
        return false;
    r.Skip(4);  // header flags: unreliable in the wild
    std::uint32_t height = r.U32LE(), width = r.U32LE();
    r.Seek(76);
    if (r.U32LE() != 32)
        return false;
    info.Flags = r.U32LE();
    std::uint32_t fourCc = r.U32LE();
    info.BitCount = r.U32LE();
    for (auto& m : info.Masks)
        m = r.U32LE();
    if (!r.Ok() || !PixelBudgetAllows(width, height))
        return false;
    info.Width = int(width);
    info.Height = int(height);

    if (!(info.Flags & kFourCc)) {
        if (!(info.Flags & (kRgb | kLuminance | kAlphaOnly)))
            return false;
        return info.BitCount == 8 || info.BitCount == 16 || info.BitCount == 24 || info.BitCount == 32;
    }
    switch (fourCc) {
    case FourCc("DXT1"):
        info.Layout = TLayout::Bc1;
        return true;
    case FourCc("DXT3"):
        info.Layout = TLayout::Bc2;
        return true;
    case FourCc("DXT5"):
        info.Layout = TLayout::Bc3;
        return true;
    case FourCc("ATI1"):
    case FourCc("BC4U"):
        info.Layout = TLayout::Bc4;
        return true;
    case FourCc("ATI2"):
    case FourCc("BC5U"):
        info.Layout = TLayout::Bc5;
        return true;
    case FourCc("DX10"):
        break;
    default:
        return false;
    }
    TSpanReader x(data, kHeaderEnd);
    std::uint32_t dxgi = x.U32LE();
    if (!x.Ok())
        return false;
    info.DataOffset = kHeaderEnd + kDx10HeaderSize;
    // Typeless and sRGB variants hold the same bytes as the typed ones; sRGB only says how a
    // renderer should treat the values, which an image editor shows as they are.
    switch (dxgi) {
    case 70:
    case 71:
    case 72:
        info.Layout = TLayout::Bc1;
        return true;
    case 73:
    case 74:
    case 75:
        info.Layout = TLayout::Bc2;
        return true;
    case 76:
    case 77:
    case 78:
        info.Layout = TLayout::Bc3;
        return true;
    case 79:
    case 80:
        info.Layout = TLayout::Bc4;
        return true;
    case 82:
    case 83:
        info.Layout = TLayout::Bc5;
        return true;
    case 97:
    case 98:
    case 99:
        info.Layout = TLayout::Bc7;
        return true;
    case 27:
    case 28:
    case 29:
        info.Layout = TLayout::Rgba8;
        return true;
    case 87:
    case 90:
    case 91:
        info.Layout = TLayout::Bgra8;
        return true;
    case 88:
    case 92:
    case 93:
        info.Layout = TLayout::Bgrx8;
        return true;
    default:
        return false;
    }
}

std::uint8_t Expand(unsigned v, unsigned bits)
{
    return std::uint8_t(bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4));
}

// The four colors of a BC1 color block; in three-color mode (c0 <= c1, BC1 only) the fourth is
// transparent black.
void BlockPalette(const std::uint8_t* p, bool allowThreeColor, TColor32 colors[4])
{
    unsigned c0 = p[0] | (p[1] << 8), c1 = p[2] | (p[3] << 8);
    int rgb[4][3];
    for (int i = 0; i < 2; ++i) {
        unsigned c = i ? c1 : c0;
        rgb[i][0] = Expand(c >> 11, 5);
        rgb[i][1] = Expand((c >> 5) & 63, 6);
        rgb[i][2] = Expand(c & 31, 5);
    }
    const bool four = c0 > c1 || !allowThreeColor;
    for (int k = 0; k < 3; ++k) {
        if (four) {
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
    unsigned a[8] = {p[0], p[1]};
    if (a[0] > a[1]) {
        for (unsigned i = 1; i < 7; ++i)
            a[i + 1] = ((7 - i) * a[0] + i * a[1] + 3) / 7;
    } else {
        for (unsigned i = 1; i < 5; ++i)
            a[i + 1] = ((5 - i) * a[0] + i * a[1] + 2) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(p[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i] = std::uint8_t(a[(bits >> (3 * i)) & 7]);
}

// --- BC7 ---
// Which subset each pixel of a block belongs to, by partition number: two subsets as one bit a
// pixel, three as two bits a pixel (pixel 0 in the lowest bits).
constexpr std::uint16_t kBc7Partitions2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8,
    0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE, 0x088C, 0x3110,
    0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696,
    0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720,
    0xC936, 0x936C, 0x39C6, 0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};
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
// The anchor pixel of the second subset (two subsets), and of the second and third (three);
// an anchor's index has one bit fewer. The first subset's anchor is always pixel 0.
constexpr std::uint8_t kBc7Anchor2[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8, 2,  2, 8,
    8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2, 8,  2, 2,
    2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2, 15,
};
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

struct TBc7Mode {
    std::uint8_t Subsets, PartitionBits, RotationBits, SelectorBits, ColorBits, AlphaBits, EndpointPBits,
        SharedPBits, IndexBits, Index2Bits;
};
constexpr TBc7Mode kBc7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

// The block's bits from the lowest of its first byte up.
class TBlockBits {
public:
    explicit TBlockBits(const std::uint8_t* p) : p_(p) {}
    unsigned Get(unsigned n)
    {
        unsigned v = 0;
        for (unsigned i = 0; i < n && pos_ < 128; ++i, ++pos_)
            v |= unsigned((p_[pos_ >> 3] >> (pos_ & 7)) & 1) << i;
        return v;
    }

private:
    const std::uint8_t* p_;
    unsigned pos_ = 0;
};

unsigned Bc7Interpolate(unsigned e0, unsigned e1, unsigned index, unsigned bits)
{
    static constexpr std::uint8_t k2[4] = {0, 21, 43, 64};
    static constexpr std::uint8_t k3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
    static constexpr std::uint8_t k4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
    const unsigned w = bits == 2 ? k2[index] : bits == 3 ? k3[index] : k4[index];
    return ((64 - w) * e0 + w * e1 + 32) >> 6;
}

void DecodeBc7Block(const std::uint8_t* p, TColor32 px[16])
{
    unsigned mode = 0;
    while (mode < 8 && !(p[0] & (1u << mode)))
        ++mode;
    if (mode == 8) {  // reserved: transparent black
        for (int i = 0; i < 16; ++i)
            px[i] = 0;
        return;
    }
    const TBc7Mode& m = kBc7Modes[mode];
    TBlockBits bits(p);
    bits.Get(mode + 1);
    const unsigned partition = bits.Get(m.PartitionBits), rotation = bits.Get(m.RotationBits),
                   selector = bits.Get(m.SelectorBits);
    unsigned ends[3][2][4] = {};  // subset, end, channel R G B A
    for (unsigned c = 0; c < 4; ++c) {
        const unsigned n = c < 3 ? m.ColorBits : m.AlphaBits;
        for (unsigned s = 0; s < m.Subsets; ++s)
            for (unsigned e = 0; e < 2; ++e)
                ends[s][e][c] = bits.Get(n);
    }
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
                if (n == 0) {
                    ends[s][e][c] = 255;
                    continue;
                }
                unsigned v = ends[s][e][c];
                if (hasP) {
                    v = (v << 1) | pbit[s][e];
                    ++n;
                }
                v <<= 8 - n;
                ends[s][e][c] = v | (v >> n);
            }
    auto subsetOf = [&](unsigned i) -> unsigned {
        if (m.Subsets == 2)
            return (kBc7Partitions2[partition] >> i) & 1;
        if (m.Subsets == 3)
            return (kBc7Partitions3[partition] >> (2 * i)) & 3;
        return 0;
    };
    auto isAnchor = [&](unsigned i) {
        return i == 0 || (m.Subsets == 2 && i == kBc7Anchor2[partition]) ||
               (m.Subsets == 3 && (i == kBc7Anchor3a[partition] || i == kBc7Anchor3b[partition]));
    };
    unsigned index1[16], index2[16] = {};
    for (unsigned i = 0; i < 16; ++i)
        index1[i] = bits.Get(m.IndexBits - (isAnchor(i) ? 1 : 0));
    if (m.Index2Bits)
        for (unsigned i = 0; i < 16; ++i)
            index2[i] = bits.Get(m.Index2Bits - (i == 0 ? 1 : 0));
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned s = subsetOf(i);
        unsigned colorIndex = index1[i], colorBits = m.IndexBits, alphaIndex = index1[i],
                 alphaBits = m.IndexBits;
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
        if (rotation)
            std::swap(rgba[3], rgba[rotation - 1]);
        px[i] = MakeColor32(std::uint8_t(rgba[0]), std::uint8_t(rgba[1]), std::uint8_t(rgba[2]),
                            std::uint8_t(rgba[3]));
    }
}

// Decodes one 4x4 block into 16 pixels (row-major).
void DecodeBlock(TLayout layout, const std::uint8_t* p, TColor32 px[16])
{
    if (layout == TLayout::Bc7) {
        DecodeBc7Block(p, px);
        return;
    }
    if (layout == TLayout::Bc4 || layout == TLayout::Bc5) {
        // One channel as gray; two as red and green (blue empty), as renderers read them.
        std::uint8_t r[16], g[16];
        DecodeChannelBlock(p, r);
        if (layout == TLayout::Bc5)
            DecodeChannelBlock(p + 8, g);
        for (int i = 0; i < 16; ++i)
            px[i] = layout == TLayout::Bc4 ? MakeColor32(r[i], r[i], r[i]) : MakeColor32(r[i], g[i], 0);
        return;
    }
    std::uint8_t alpha[16];
    std::memset(alpha, 255, sizeof alpha);
    if (layout == TLayout::Bc2) {
        for (int i = 0; i < 16; ++i) {
            unsigned a4 = (p[i / 2] >> (4 * (i % 2))) & 15;
            alpha[i] = std::uint8_t(a4 * 17);
        }
        p += 8;
    } else if (layout == TLayout::Bc3) {
        DecodeChannelBlock(p, alpha);
        p += 8;
    }
    TColor32 colors[4];
    BlockPalette(p, layout == TLayout::Bc1, colors);
    std::uint32_t indices = p[4] | (p[5] << 8) | (p[6] << 16) | (std::uint32_t(p[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        TColor32 c = colors[(indices >> (2 * i)) & 3];
        px[i] = layout == TLayout::Bc1 ? c : (c & 0x00FFFFFFu) | (TColor32(alpha[i]) << 24);
    }
}

bool DecodeBlocks(const TDdsInfo& info, std::span<const std::uint8_t> data, TImageRecord& out,
                  bool& anyTransparent)
{
    const std::size_t bw = (std::size_t(info.Width) + 3) / 4, bh = (std::size_t(info.Height) + 3) / 4;
    const std::size_t blockBytes = info.Layout == TLayout::Bc1 || info.Layout == TLayout::Bc4 ? 8 : 16;
    TSpanReader r(data, info.DataOffset);
    auto blocks = r.Bytes(bw * bh * blockBytes);
    if (!r.Ok())
        return false;
    out.Pixels.assign(std::size_t(info.Width) * info.Height, 0);
    TColor32 px[16];
    for (std::size_t by = 0; by < bh; ++by)
        for (std::size_t bx = 0; bx < bw; ++bx) {
            DecodeBlock(info.Layout, blocks.data() + (by * bw + bx) * blockBytes, px);
            for (std::size_t i = 0; i < 16; ++i) {
                std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < std::size_t(info.Width) && y < std::size_t(info.Height)) {
                    out.Pixels[y * info.Width + x] = px[i];
                    anyTransparent |= (px[i] >> 24) != 255;
                }
            }
        }
    return true;
}

bool DecodeUncompressed(const TDdsInfo& info, std::span<const std::uint8_t> data, TImageRecord& out)
{
    std::uint32_t masks[4];
    std::memcpy(masks, info.Masks, sizeof masks);
    std::uint32_t bits = info.BitCount;
    switch (info.Layout) {
    case TLayout::Rgba8:
        masks[0] = 0xFF, masks[1] = 0xFF00, masks[2] = 0xFF0000, masks[3] = 0xFF000000, bits = 32;
        break;
    case TLayout::Bgra8:
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000, bits = 32;
        break;
    case TLayout::Bgrx8:
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0, bits = 32;
        break;
    default:
        break;
    }
    if (bits < 32)  // bits above the pixel's own are not part of it
        for (std::uint32_t& m : masks)
            m &= (1u << bits) - 1;
    const bool luminance = info.Layout == TLayout::Masks && (info.Flags & kLuminance);
    // A luminance mask that selects nothing of the pixel is bogus: the luminance is the pixel's
    // bits outside the alpha mask.
    if (luminance && masks[0] == 0)
        masks[0] = (bits < 32 ? (1u << bits) - 1 : ~0u) & ~((info.Flags & kAlphaPixels) ? masks[3] : 0u);
    const bool alphaOnly = info.Layout == TLayout::Masks && !(info.Flags & (kRgb | kLuminance));
    bool hasAlpha =
        masks[3] != 0 && (info.Layout != TLayout::Masks || (info.Flags & (kAlphaPixels | kAlphaOnly)));
    if (!hasAlpha)
        masks[3] = 0;
    if (alphaOnly && !hasAlpha)
        return false;

    const std::size_t bytesPerPixel = bits / 8;
    const std::size_t rowBytes = std::size_t(info.Width) * bytesPerPixel;
    TSpanReader r(data, info.DataOffset);
    auto raw = r.Bytes(rowBytes * std::size_t(info.Height));
    if (!r.Ok())
        return false;

    int shift[4];
    std::uint32_t max[4];
    for (int c = 0; c < 4; ++c) {
        shift[c] = masks[c] ? std::countr_zero(masks[c]) : 0;
        max[c] = masks[c] >> shift[c];
    }
    auto channel = [&](std::uint32_t v, int c, std::uint8_t absent) {
        return max[c] ? fmt::ScaleSampleTo8((v & masks[c]) >> shift[c], max[c]) : absent;
    };
    const std::size_t count = std::size_t(info.Width) * info.Height;
    out.Pixels.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = raw.data() + i * bytesPerPixel;
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < bytesPerPixel; ++b)
            v |= std::uint32_t(p[b]) << (8 * b);
        std::uint8_t a = channel(v, 3, 255);
        if (luminance) {
            std::uint8_t l = channel(v, 0, 0);
            out.Pixels[i] = MakeColor32(l, l, l, a);
        } else {
            out.Pixels[i] = MakeColor32(channel(v, 0, 0), channel(v, 1, 0), channel(v, 2, 0), a);
        }
    }
    out.Format = luminance ? (hasAlpha ? TPixelFormat::GrayAlpha : TPixelFormat::Gray)
                           : (hasAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
    return true;
}

}  // namespace

bool SniffDds(std::span<const std::uint8_t> data)
{
    return data.size() >= 4 && std::memcmp(data.data(), "DDS ", 4) == 0;
}

bool DecodeDds(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TDdsInfo info;
    if (!ReadInfo(data, info))
        return false;
    out.Width = info.Width;
    out.Height = info.Height;
    out.Palette.clear();
    if (info.Layout != TLayout::Masks && info.Layout != TLayout::Rgba8 && info.Layout != TLayout::Bgra8 &&
        info.Layout != TLayout::Bgrx8) {
        bool anyTransparent = false;
        if (!DecodeBlocks(info, data, out, anyTransparent))
            return false;
        if (info.Layout == TLayout::Bc4) {
            out.Format = TPixelFormat::Gray;
        } else if (info.Layout == TLayout::Bc5) {
            out.Format = TPixelFormat::Rgb;
        } else {
            // DXT1 carries alpha only where a block uses its transparent color (or the file says so).
            const bool alpha = info.Layout != TLayout::Bc1 || anyTransparent || (info.Flags & kAlphaPixels);
            out.Format = alpha ? TPixelFormat::Rgba : TPixelFormat::Rgb;
        }
        return true;
    }
    return DecodeUncompressed(info, data, out);
}

}  // namespace huebench
