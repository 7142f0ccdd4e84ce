#include "codecs/fmt_dds.h"

#include "codecs/fmt_reader.h"

#include <bit>
#include <cstring>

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

enum class TLayout { Masks, Bc1, Bc2, Bc3, Rgba8, Bgra8, Bgrx8 };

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
    switch (dxgi) {
    case 71:
    case 72:
        info.Layout = TLayout::Bc1;
        return true;
    case 74:
    case 75:
        info.Layout = TLayout::Bc2;
        return true;
    case 77:
    case 78:
        info.Layout = TLayout::Bc3;
        return true;
    case 28:
    case 29:
        info.Layout = TLayout::Rgba8;
        return true;
    case 87:
    case 91:
        info.Layout = TLayout::Bgra8;
        return true;
    case 88:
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

// Decodes one 4x4 block into 16 pixels (row-major).
void DecodeBlock(TLayout layout, const std::uint8_t* p, TColor32 px[16])
{
    std::uint8_t alpha[16];
    std::memset(alpha, 255, sizeof alpha);
    if (layout == TLayout::Bc2) {
        for (int i = 0; i < 16; ++i) {
            unsigned a4 = (p[i / 2] >> (4 * (i % 2))) & 15;
            alpha[i] = std::uint8_t(a4 * 17);
        }
        p += 8;
    } else if (layout == TLayout::Bc3) {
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
            alpha[i] = std::uint8_t(a[(bits >> (3 * i)) & 7]);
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
    const std::size_t blockBytes = info.Layout == TLayout::Bc1 ? 8 : 16;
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
    const bool luminance = info.Layout == TLayout::Masks && (info.Flags & kLuminance);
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
    if (info.Layout == TLayout::Bc1 || info.Layout == TLayout::Bc2 || info.Layout == TLayout::Bc3) {
        bool anyTransparent = false;
        if (!DecodeBlocks(info, data, out, anyTransparent))
            return false;
        // DXT1 carries alpha only where a block uses its transparent color (or the file says so).
        const bool alpha = info.Layout != TLayout::Bc1 || anyTransparent || (info.Flags & kAlphaPixels);
        out.Format = alpha ? TPixelFormat::Rgba : TPixelFormat::Rgb;
        return true;
    }
    return DecodeUncompressed(info, data, out);
}

}  // namespace huebench
