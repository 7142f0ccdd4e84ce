/*
 * Reads the top level of a DDS file into 32-bit pixels. DecodeDds has ReadInfo fill a TDdsInfo,
 * which settles the size, the layout and where the pixel data starts, then sends block layouts to
 * DecodeBlocks and the others to DecodeUncompressed. Both claim the bytes of the whole surface and
 * check them before they size the pixel buffer, so a truncated file fails without a half-drawn
 * image. The reported pixel format follows from the layout and flags and, for BC1, from the alpha
 * met while decoding.
 */
#include "codecs/fmt_dds.h"

#include "codecs/fmt_dds_blocks.h"
#include "codecs/fmt_reader.h"

#include <bit>
#include <cstring>
#include <utility>

namespace huebench {

namespace {

using fmt::TSpanReader;

constexpr std::size_t kHeaderEnd = 128;  // magic + 124-byte header
// Five 32-bit fields, of which only the first, the DXGI format, is read here.
constexpr std::size_t kDx10HeaderSize = 20;

// Pixel format flags.
constexpr std::uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCc = 0x4, kRgb = 0x40,
                        kLuminance = 0x20000;

// Packs the first character into the lowest byte, so the result compares directly with U32LE: "DDS
// " gives 0x20534444. The array of five counts the terminator, so a literal of another length does
// not compile.
constexpr std::uint32_t FourCc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
           (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

// Masks takes the channel positions from the header's bit masks. The last three are fixed byte
// orders, for which DecodeUncompressed supplies the masks itself.
enum class TLayout { Masks, Bc1, Bc2, Bc3, Bc4, Bc5, Bc4S, Bc5S, Bc6hU, Bc6hS, Bc7, Rgba8, Bgra8, Bgrx8 };

struct TDdsInfo {
    int Width = 0, Height = 0;
    std::uint32_t Flags = 0, BitCount = 0, Masks[4] = {};  // R, G, B, A
    // Stays at Masks unless a four-character code or a DX10 header names another layout.
    TLayout Layout = TLayout::Masks;
    // Becomes 148 when a DX10 header follows the fixed one.
    std::size_t DataOffset = kHeaderEnd;
};

// The layouts of the four-character codes (without DX10).
struct TFourCcLayout {
    std::uint32_t FourCc;
    TLayout Layout;
};
constexpr TFourCcLayout kFourCcLayouts[] = {
    {FourCc("DXT1"), TLayout::Bc1}, {FourCc("DXT3"), TLayout::Bc2},  {FourCc("DXT5"), TLayout::Bc3},
    {FourCc("ATI1"), TLayout::Bc4}, {FourCc("BC4U"), TLayout::Bc4},  {FourCc("ATI2"), TLayout::Bc5},
    {FourCc("BC5U"), TLayout::Bc5}, {FourCc("BC4S"), TLayout::Bc4S}, {FourCc("BC5S"), TLayout::Bc5S},
};

// The layouts of the DXGI formats a DX10 header may name. Typeless and sRGB variants hold the
// same bytes as the typed ones; sRGB only says how a renderer should treat the values, which an
// image editor shows as they are. BC6H's typeless form is read as unsigned, which is what such
// files nearly always hold.
struct TDxgiLayout {
    // Both ends are inclusive. The ranges do not overlap, so the order of the table does not
    // matter.
    std::uint32_t First, Last;
    TLayout Layout;
};
constexpr TDxgiLayout kDxgiLayouts[] = {
    {70, 72, TLayout::Bc1},   {73, 75, TLayout::Bc2},   {76, 78, TLayout::Bc3},   {79, 80, TLayout::Bc4},
    {81, 81, TLayout::Bc4S},  {82, 83, TLayout::Bc5},   {84, 84, TLayout::Bc5S},  {94, 95, TLayout::Bc6hU},
    {96, 96, TLayout::Bc6hS}, {97, 99, TLayout::Bc7},   {27, 29, TLayout::Rgba8}, {87, 87, TLayout::Bgra8},
    {90, 91, TLayout::Bgra8}, {88, 88, TLayout::Bgrx8}, {92, 93, TLayout::Bgrx8},
};

// The fixed header: size, flags of the pixel format, bit count and masks; the four-character
// code in fourCc.
bool ReadHeader(std::span<const std::uint8_t> data, TDdsInfo& info, std::uint32_t& fourCc)
{
    TSpanReader r(data);
    if (r.U32LE() != FourCc("DDS ") || r.U32LE() != 124)
        return false;
    r.Skip(4);  // header flags: unreliable in the wild
    // The header stores the height before the width.
    std::uint32_t height = r.U32LE(), width = r.U32LE();
    // The pixel format structure starts here; the pitch, depth and mip count before it are not
    // used.
    r.Seek(76);
    if (r.U32LE() != 32)
        return false;
    info.Flags = r.U32LE();
    fourCc = r.U32LE();
    info.BitCount = r.U32LE();
    for (auto& m : info.Masks)
        m = r.U32LE();
    // One check covers all the reads above, and the size has to pass the pixel budget before it is
    // narrowed to int and multiplied later.
    if (!r.Ok() || !PixelBudgetAllows(width, height))
        return false;
    info.Width = int(width);
    info.Height = int(height);
    return true;
}

// The layout a DX10 header's DXGI format names.
bool ReadDx10Layout(std::span<const std::uint8_t> data, TDdsInfo& info)
{
    TSpanReader x(data, kHeaderEnd);
    const std::uint32_t dxgi = x.U32LE();
    if (!x.Ok())
        return false;
    info.DataOffset = kHeaderEnd + kDx10HeaderSize;
    for (const TDxgiLayout& l : kDxgiLayouts)
        if (dxgi >= l.First && dxgi <= l.Last) {
            info.Layout = l.Layout;
            return true;
        }
    return false;
}

// Chooses the layout, with a four-character code taking precedence over the RGB, luminance and
// alpha flags. An unknown code or DXGI format makes the file unreadable rather than falling back
// to masks.
bool ReadInfo(std::span<const std::uint8_t> data, TDdsInfo& info)
{
    std::uint32_t fourCc = 0;
    if (!ReadHeader(data, info, fourCc))
        return false;
    if (!(info.Flags & kFourCc)) {
        if (!(info.Flags & (kRgb | kLuminance | kAlphaOnly)))
            return false;
        // DecodeUncompressed gathers whole bytes into one 32-bit word, so other depths are
        // refused.
        return info.BitCount == 8 || info.BitCount == 16 || info.BitCount == 24 || info.BitCount == 32;
    }
    if (fourCc == FourCc("DX10"))
        return ReadDx10Layout(data, info);
    for (const TFourCcLayout& l : kFourCcLayouts)
        if (l.FourCc == fourCc) {
            info.Layout = l.Layout;
            return true;
        }
    return false;
}

// The block format of a compressed layout.
TBlockFormat BlockFormatOf(TLayout layout)
{
    switch (layout) {
    case TLayout::Bc1:
        return TBlockFormat::Bc1;
    case TLayout::Bc2:
        return TBlockFormat::Bc2;
    case TLayout::Bc3:
        return TBlockFormat::Bc3;
    case TLayout::Bc4:
        return TBlockFormat::Bc4;
    case TLayout::Bc5:
        return TBlockFormat::Bc5;
    case TLayout::Bc4S:
        return TBlockFormat::Bc4S;
    case TLayout::Bc5S:
        return TBlockFormat::Bc5S;
    case TLayout::Bc6hU:
        return TBlockFormat::Bc6hU;
    case TLayout::Bc6hS:
        return TBlockFormat::Bc6hS;
    // DecodeBlocks runs only for block layouts, so Bc7 is the one left.
    default:
        return TBlockFormat::Bc7;
    }
}

// Only ever sets anyTransparent and never clears it, so the caller has to start it at false.
bool DecodeBlocks(const TDdsInfo& info, std::span<const std::uint8_t> data, TImageRecord& out,
                  bool& anyTransparent)
{
    // Sizes that are not multiples of four still use whole blocks: a width of 5 takes 2 blocks a
    // row.
    const std::size_t bw = (std::size_t(info.Width) + 3) / 4, bh = (std::size_t(info.Height) + 3) / 4;
    const std::size_t blockBytes =
        info.Layout == TLayout::Bc1 || info.Layout == TLayout::Bc4 || info.Layout == TLayout::Bc4S ? 8 : 16;
    TSpanReader r(data, info.DataOffset);
    auto blocks = r.Bytes(bw * bh * blockBytes);
    if (!r.Ok())
        return false;
    out.Pixels.assign(std::size_t(info.Width) * info.Height, 0);
    TColor32 px[16];
    for (std::size_t by = 0; by < bh; ++by)
        for (std::size_t bx = 0; bx < bw; ++bx) {
            DecodeTextureBlock(BlockFormatOf(info.Layout), blocks.data() + (by * bw + bx) * blockBytes, px);
            for (std::size_t i = 0; i < 16; ++i) {
                // Pixels run row by row inside a block: i = 6 is column 2 of row 1.
                std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Pixels beyond the right or bottom edge are padding. They are dropped and do not
                // count as transparent either.
                if (x < std::size_t(info.Width) && y < std::size_t(info.Height)) {
                    out.Pixels[y * info.Width + x] = px[i];
                    anyTransparent |= (px[i] >> 24) != 255;
                }
            }
        }
    return true;
}

// Turns each fixed byte order into masks, so that one loop reads all the uncompressed layouts.
bool DecodeUncompressed(const TDdsInfo& info, std::span<const std::uint8_t> data, TImageRecord& out)
{
    std::uint32_t masks[4];
    std::memcpy(masks, info.Masks, sizeof masks);
    std::uint32_t bits = info.BitCount;
    switch (info.Layout) {
    case TLayout::Rgba8:
        // Masks apply to a word built with the first byte lowest, so red, stored first, is 0xFF.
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
    // At 32 bits there is nothing to clip, and shifting by 32 would be undefined.
    if (bits < 32)  // bits above the pixel's own are not part of it
        for (std::uint32_t& m : masks)
            m &= (1u << bits) - 1;
    // The header's flags describe the pixels only in the Masks layout; behind a DX10 header the
    // DXGI format does.
    const bool luminance = info.Layout == TLayout::Masks && (info.Flags & kLuminance);
    // A luminance mask that selects nothing of the pixel is bogus: the luminance is the pixel's
    // bits outside the alpha mask.
    if (luminance && masks[0] == 0)
        masks[0] = (bits < 32 ? (1u << bits) - 1 : ~0u) & ~((info.Flags & kAlphaPixels) ? masks[3] : 0u);
    const bool alphaOnly = info.Layout == TLayout::Masks && !(info.Flags & (kRgb | kLuminance));
    // In the Masks layout an alpha mask counts only if a flag announces it; for the fixed orders
    // the mask alone decides.
    bool hasAlpha =
        masks[3] != 0 && (info.Layout != TLayout::Masks || (info.Flags & (kAlphaPixels | kAlphaOnly)));
    if (!hasAlpha)
        masks[3] = 0;
    // An alpha-only surface without a usable alpha mask has nothing to show.
    if (alphaOnly && !hasAlpha)
        return false;

    // Rows are taken as tightly packed, one directly after the other.
    const std::size_t bytesPerPixel = bits / 8;
    const std::size_t rowBytes = std::size_t(info.Width) * bytesPerPixel;
    TSpanReader r(data, info.DataOffset);
    auto raw = r.Bytes(rowBytes * std::size_t(info.Height));
    if (!r.Ok())
        return false;

    int shift[4];
    std::uint32_t max[4];
    for (int c = 0; c < 4; ++c) {
        // countr_zero of an empty mask is 32, which is not a valid shift, so an absent channel
        // uses 0.
        shift[c] = masks[c] ? std::countr_zero(masks[c]) : 0;
        // For a contiguous mask this is the channel's largest value: 0xF800 gives shift 11 and
        // maximum 31.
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
        // A missing alpha reads as opaque, while missing colors read as 0.
        std::uint8_t a = channel(v, 3, 255);
        if (luminance) {
            std::uint8_t l = channel(v, 0, 0);
            out.Pixels[i] = MakeColor32(l, l, l, a);
        } else {
            out.Pixels[i] = MakeColor32(channel(v, 0, 0), channel(v, 1, 0), channel(v, 2, 0), a);
        }
    }
    // An alpha-only image counts as Rgba, and its colors are black where the header gives no color
    // masks.
    out.Format = luminance ? (hasAlpha ? TPixelFormat::GrayAlpha : TPixelFormat::Gray)
                           : (hasAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
    return true;
}

}  // namespace

// Looks at the magic only, so DecodeDds can still refuse a file accepted here.
bool SniffDds(std::span<const std::uint8_t> data)
{
    return data.size() >= 4 && std::memcmp(data.data(), "DDS ", 4) == 0;
}

// The size is stored and the palette cleared before the pixels are decoded, so after a false
// return the record may be partly changed.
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
        if (info.Layout == TLayout::Bc4 || info.Layout == TLayout::Bc4S) {
            // These blocks decode to equal red, green and blue.
            out.Format = TPixelFormat::Gray;
        } else if (info.Layout == TLayout::Bc5 || info.Layout == TLayout::Bc5S ||
                   info.Layout == TLayout::Bc6hU || info.Layout == TLayout::Bc6hS) {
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
