#include "imaging/bmp.h"

#include "imaging/file_io.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace huebench {

namespace {

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                        kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderSize = 14;

std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint16_t(d[at] | (d[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16) |
           (std::uint32_t(d[at + 3]) << 24);
}

[[noreturn]] void Bad(const std::string& why)
{
    throw TBmpError("not a valid BMP image: " + why, false);
}
[[noreturn]] void Unsupported(const std::string& why)
{
    throw TBmpError("unsupported BMP variant: " + why, true);
}

// One channel of a bit-field pixel: its mask's position and width, scaled to 8 bits.
struct TField {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;

    explicit TField(std::uint32_t mask) : Mask(mask)
    {
        if (mask == 0)
            return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    bool Contiguous() const { return Mask == 0 || (Max & (Max + 1)) == 0; }
    std::uint32_t Get(std::uint32_t px) const
    {
        if (Mask == 0)
            return 0;  // a channel the file does not store
        const std::uint32_t v = (px & Mask) >> Shift;
        return Max == 255 ? v : std::uint32_t((std::uint64_t(v) * 255 + Max / 2) / Max);
    }
};

struct THeader {
    std::int64_t Width = 0, Height = 0;  // height as stored: negative means top-down
    int Bpp = 0;
    std::uint32_t Compression = 0;
    std::uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    bool HasMasks = false;
    std::size_t PaletteAt = 0, PaletteEntrySize = 4, PaletteCount = 0;
    std::size_t PixelsAt = 0;
};

THeader ParseHeader(std::span<const std::uint8_t> d)
{
    if (!IsBmp(d))
        Bad("no BMP signature");
    if (d.size() < kFileHeaderSize + 4)
        Bad("truncated header");
    THeader h;
    const std::uint32_t infoSize = U32(d, 14);
    std::size_t after;  // first byte after the info header
    if (infoSize == 12) {
        if (d.size() < kFileHeaderSize + 12)
            Bad("truncated header");
        h.Width = U16(d, 18);
        h.Height = std::int16_t(U16(d, 20));
        h.Bpp = U16(d, 24);
        h.PaletteEntrySize = 3;
        after = kFileHeaderSize + 12;
    } else if (infoSize >= 40 && infoSize <= 1024) {
        if (d.size() < kFileHeaderSize + infoSize)
            Bad("truncated header");
        h.Width = std::int32_t(U32(d, 18));
        h.Height = std::int32_t(U32(d, 22));
        h.Bpp = U16(d, 28);
        h.Compression = U32(d, 30);
        h.PaletteCount = U32(d, 46);
        after = kFileHeaderSize + infoSize;
        if (h.Compression == kBiBitfields || h.Compression == kBiAlphaBitfields) {
            const int count = h.Compression == kBiAlphaBitfields ? 4 : 3;
            std::size_t at = kFileHeaderSize + 40;
            if (infoSize == 40) {
                // The masks follow a plain info header.
                if (d.size() < after + 4 * count)
                    Bad("truncated bit fields");
                after += 4 * count;
            } else if (infoSize < 40 + 4u * count) {
                Unsupported("bit fields in a header of " + std::to_string(infoSize) + " bytes");
            }
            for (int i = 0; i < count; ++i)
                h.Masks[i] = U32(d, at + 4 * i);
            // V4 and later headers carry the alpha mask even for BI_BITFIELDS.
            if (count == 3 && infoSize >= 56)
                h.Masks[3] = U32(d, kFileHeaderSize + 52);
            h.HasMasks = true;
        }
    } else {
        Unsupported("info header of " + std::to_string(infoSize) + " bytes");
    }

    switch (h.Compression) {
    case kBiRgb:
        break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (h.Bpp != 16 && h.Bpp != 32)
            Unsupported("bit fields with " + std::to_string(h.Bpp) + " bits per pixel");
        break;
    case kBiRle8:
    case kBiRle4:
        Unsupported("run-length compression");
    case kBiJpeg:
    case kBiPng:
        Unsupported("embedded JPEG or PNG");
    default:
        Unsupported("compression " + std::to_string(h.Compression));
    }
    if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 16 && h.Bpp != 24 && h.Bpp != 32)
        Bad(std::to_string(h.Bpp) + " bits per pixel");

    if (h.Width <= 0 || h.Height == 0 || h.Height == INT32_MIN)
        Bad("image size " + std::to_string(h.Width) + " x " + std::to_string(h.Height));
    const std::uint64_t w = std::uint64_t(h.Width), hh = std::uint64_t(std::abs(h.Height));
    if (w * hh > kMaxBmpPixels)
        Bad("image of " + std::to_string(w) + " x " + std::to_string(hh) + " pixels is too large");

    if (h.Bpp > 8) {
        h.PaletteCount = 0;  // a colour table beside true-colour pixels is only a display hint
    } else {
        const std::size_t most = std::size_t(1) << h.Bpp;
        if (h.PaletteCount == 0 || h.PaletteCount > most)
            h.PaletteCount = most;
        h.PaletteAt = after;
        // Short palettes are tolerated: missing entries read as black.
        const std::size_t room = after < d.size() ? (d.size() - after) / h.PaletteEntrySize : 0;
        h.PaletteCount = std::min(h.PaletteCount, room);
    }

    const std::uint32_t offset = U32(d, 10);
    if (offset < kFileHeaderSize + std::min<std::uint32_t>(infoSize, 40) || offset > d.size())
        Bad("pixel data offset " + std::to_string(offset) + " out of range");
    h.PixelsAt = offset;
    return h;
}

TBitmap32 Decode(std::span<const std::uint8_t> d, TBmpInfo* info, bool zeroAlphaMeansOpaque)
{
    const THeader h = ParseHeader(d);
    const int w = int(h.Width), hgt = int(std::abs(h.Height));
    const std::size_t stride = ((std::size_t(w) * h.Bpp + 31) / 32) * 4;
    // The last row needs only its pixel bytes, not its padding.
    const std::size_t lastRow = (std::size_t(w) * h.Bpp + 7) / 8;
    if (d.size() - h.PixelsAt < stride * (hgt - 1) + lastRow)
        Bad("pixel data truncated");

    std::vector<TColor32> palette;
    for (std::size_t i = 0; i < h.PaletteCount; ++i) {
        const std::size_t at = h.PaletteAt + i * h.PaletteEntrySize;
        palette.push_back(0xFF000000u | (TColor32(d[at + 2]) << 16) | (TColor32(d[at + 1]) << 8) | d[at]);
    }
    if (h.Bpp <= 8)
        palette.resize(std::size_t(1) << h.Bpp, 0xFF000000u);

    std::uint32_t masks[4] = {h.Masks[0], h.Masks[1], h.Masks[2], h.Masks[3]};
    if (!h.HasMasks && h.Bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    const TField r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    if (!r.Contiguous() || !g.Contiguous() || !b.Contiguous() || !a.Contiguous())
        Unsupported("bit fields that are not contiguous");
    const bool hasAlpha = (h.Bpp == 32 && h.Compression == kBiRgb) || (h.HasMasks && masks[3] != 0);

    TBitmap32 bmp(w, hgt);
    bool anyAlpha = false;
    for (int row = 0; row < hgt; ++row) {
        const std::uint8_t* src = d.data() + h.PixelsAt + stride * std::size_t(row);
        TColor32* out = bmp.ScanLine(h.Height < 0 ? row : hgt - 1 - row);
        switch (h.Bpp) {
        case 1:
        case 4:
        case 8: {
            const int per = 8 / h.Bpp, mask = (1 << h.Bpp) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - h.Bpp * (x % per + 1);
                out[x] = palette[(src[x / per] >> shift) & mask];
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x, src += 3)
                out[x] = 0xFF000000u | (TColor32(src[2]) << 16) | (TColor32(src[1]) << 8) | src[0];
            break;
        case 32:
            if (h.Compression == kBiRgb) {
                if constexpr (std::endian::native == std::endian::little)
                    std::memcpy(out, src, std::size_t(w) * 4);
                else
                    for (int x = 0; x < w; ++x)
                        out[x] = U32(d, std::size_t(src - d.data()) + 4 * std::size_t(x));
                for (int x = 0; x < w && !anyAlpha; ++x)
                    anyAlpha = (out[x] >> 24) != 0;
                break;
            }
            [[fallthrough]];
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::size_t at = std::size_t(src - d.data()) + std::size_t(x) * (h.Bpp / 8);
                const std::uint32_t px = h.Bpp == 16 ? U16(d, at) : U32(d, at);
                out[x] =
                    ((a.Mask ? a.Get(px) : 255u) << 24) | (r.Get(px) << 16) | (g.Get(px) << 8) | b.Get(px);
            }
            break;
        }
    }
    bool reportAlpha = hasAlpha;
    if (h.Bpp == 32 && h.Compression == kBiRgb && !anyAlpha && zeroAlphaMeansOpaque) {
        const std::size_t n = std::size_t(w) * std::size_t(hgt);
        for (std::size_t i = 0; i < n; ++i)
            bmp.Bits()[i] |= 0xFF000000u;
        reportAlpha = false;
    }
    if (info) {
        info->BitsPerPixel = h.Bpp;
        info->HasAlpha = reportAlpha;
        info->Indexed = h.Bpp <= 8;
        info->Palette.assign(palette.begin(),
                             palette.begin() + std::ptrdiff_t(h.Bpp <= 8 ? h.PaletteCount : 0));
    }
    return bmp;
}

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

}  // namespace

bool IsBmp(std::span<const std::uint8_t> data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

TBitmap32 DecodeBmp(std::span<const std::uint8_t> data, TBmpInfo* info)
{
    return Decode(data, info, true);
}

TBitmap32 ReadBmpStream(std::span<const std::uint8_t> data)
{
    return Decode(data, nullptr, false);
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bmp, TBmpFormat format)
{
    const std::uint64_t w = std::uint64_t(bmp.Width()), h = std::uint64_t(bmp.Height());
    // No reader accepts a BMP without pixels, so writing one would only look like success.
    if (w == 0 || h == 0)
        throw std::invalid_argument("cannot write an empty image as BMP");
    const bool v5 = format == TBmpFormat::Argb32V5;
    const int bpp = format == TBmpFormat::Rgb24 ? 24 : 32;
    const std::uint32_t infoSize = v5 ? 124 : 40;
    const std::uint64_t stride = (w * bpp + 31) / 32 * 4;
    const std::uint64_t offset = kFileHeaderSize + infoSize;
    const std::uint64_t image = stride * h, total = offset + image;
    if (total > UINT32_MAX)
        throw std::length_error("image too large for a BMP file");

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(total));
    out.push_back('B');
    out.push_back('M');
    Put32(out, std::uint32_t(total));
    Put32(out, 0);
    Put32(out, std::uint32_t(offset));
    Put32(out, infoSize);
    Put32(out, std::uint32_t(w));
    // Only the clipboard stream is stored top-down; files are bottom-up for the widest support.
    Put32(out, format == TBmpFormat::Argb32TopDown ? std::uint32_t(-std::int64_t(h)) : std::uint32_t(h));
    Put16(out, 1);
    Put16(out, std::uint32_t(bpp));
    Put32(out, v5 ? kBiBitfields : kBiRgb);
    Put32(out, std::uint32_t(image));
    const std::uint32_t ppm = format == TBmpFormat::Argb32TopDown ? 0 : 2835;  // 72 dpi for files
    Put32(out, ppm);
    Put32(out, ppm);
    Put32(out, 0);
    Put32(out, 0);
    if (v5) {
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, 0x73524742);               // 'sRGB'
        out.resize(out.size() + 36 + 12, 0);  // end points and gamma: unused with sRGB
        Put32(out, 4);                        // LCS_GM_IMAGES
        Put32(out, 0);                        // profile data
        Put32(out, 0);                        // profile size
        Put32(out, 0);                        // reserved
    }
    for (std::uint64_t i = 0; i < h; ++i) {
        const TColor32* row = bmp.ScanLine(format == TBmpFormat::Argb32TopDown ? int(i) : int(h - 1 - i));
        if (bpp == 32) {
            for (std::uint64_t x = 0; x < w; ++x)
                Put32(out, row[x]);
        } else {
            for (std::uint64_t x = 0; x < w; ++x) {
                out.push_back(std::uint8_t(row[x]));
                out.push_back(std::uint8_t(row[x] >> 8));
                out.push_back(std::uint8_t(row[x] >> 16));
            }
            out.resize(out.size() + std::size_t(stride - w * 3), 0);
        }
    }
    return out;
}

std::vector<std::uint8_t> WriteBmpStream(const TBitmap32& bmp)
{
    return EncodeBmp(bmp, TBmpFormat::Argb32TopDown);
}

TBitmap32 LoadBmpFile(const std::string& path, TBmpInfo* info)
{
    const std::vector<std::uint8_t> data = ReadFileBytes(path, kMaxBmpPixels * 4 + (1u << 20));
    try {
        return DecodeBmp(data, info);
    } catch (const TBmpError& e) {
        throw TBmpError("'" + path + "': " + e.what(), e.Unsupported);
    }
}

void SaveBmpFile(const std::string& path, const TBitmap32& bmp, TBmpFormat format)
{
    WriteFileAtomic(path, EncodeBmp(bmp, format));
}

}  // namespace huebench
