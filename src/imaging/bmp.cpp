#include "imaging/bmp.h"

#include "imaging/bmp_layout.h"
#include "imaging/file_io.h"
#include "imaging/pixel_budget.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace huebench {

namespace {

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
    bool Rle24 = false;  // OS/2's 24-bit run-length compression (its code 4)
};

// Info header sizes: 12 is the OS/2 1.x core header, 16 and 64 are OS/2 2.x, 40 up are Windows
// (52 and 56 carry the masks in the header, 108 and 124 are V4 and V5).
bool KnownInfoSize(std::uint32_t size)
{
    return size == 12 || size == 16 || size == 64 || (size >= 40 && size <= 1024);
}

bool ValidBpp(int bpp)
{
    return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The info header's size, dimensions, depth and compression; colorsUsed is the colour table's
// declared length (0: as many as the depth allows). Returns the header's size.
std::uint32_t ReadInfoHeader(std::span<const std::uint8_t> d, std::size_t i, THeader& h,
                             std::uint32_t& colorsUsed)
{
    if (d.size() < i + 4)
        Bad("truncated header");
    const std::uint32_t infoSize = U32(d, i);
    if (!KnownInfoSize(infoSize))
        Unsupported("info header of " + std::to_string(infoSize) + " bytes");
    if (d.size() - i < infoSize)
        Bad("truncated header");
    colorsUsed = 0;
    if (infoSize == 12) {
        h.Width = U16(d, i + 4);
        h.Height = std::int16_t(U16(d, i + 6));
        h.Bpp = U16(d, i + 10);
        h.PaletteEntrySize = 3;
    } else {
        h.Width = std::int32_t(U32(d, i + 4));
        h.Height = std::int32_t(U32(d, i + 8));
        h.Bpp = U16(d, i + 14);
        h.Compression = infoSize >= 20 ? U32(d, i + 16) : kBiRgb;
        colorsUsed = infoSize >= 36 ? U32(d, i + 32) : 0;
    }
    return infoSize;
}

// What the compression asks of the depth, and the bit-field masks (in the header, or following
// it: then after moves past them). OS/2 headers give codes 3 and 4 meanings of their own.
void ReadCompression(std::span<const std::uint8_t> d, std::size_t i, std::uint32_t infoSize, THeader& h,
                     std::size_t& after)
{
    const bool os2 = infoSize == 12 || infoSize == 16 || infoSize == 64;
    if (os2 && h.Compression == kBiBitfields)
        Unsupported("OS/2 Huffman compression");
    if (os2 && h.Compression == kBiJpeg) {
        if (h.Bpp != 24)
            Bad("OS/2 run-length compression with " + std::to_string(h.Bpp) + " bits per pixel");
        h.Rle24 = true;
    }
    switch (h.Rle24 ? kBiRgb : h.Compression) {
    case kBiRgb:
        break;
    case kBiRle8:
    case kBiRle4:
        if (h.Bpp != (h.Compression == kBiRle8 ? 8 : 4))
            Bad("run-length compression with " + std::to_string(h.Bpp) + " bits per pixel");
        break;
    case kBiBitfields:
    case kBiAlphaBitfields: {
        if (h.Bpp != 16 && h.Bpp != 32)
            Unsupported("bit fields with " + std::to_string(h.Bpp) + " bits per pixel");
        const std::size_t count = h.Compression == kBiAlphaBitfields ? 4 : 3;
        std::size_t at = i + 40;
        if (infoSize < 40 + 4 * count) {
            // The masks follow a plain info header.
            at = after;
            if (d.size() - after < 4 * count)
                Bad("truncated bit fields");
            after += 4 * count;
        }
        for (std::size_t k = 0; k < count; ++k)
            h.Masks[k] = U32(d, at + 4 * k);
        // V3 and later headers carry the alpha mask even for BI_BITFIELDS.
        if (count == 3 && infoSize >= 56)
            h.Masks[3] = U32(d, i + 52);
        h.HasMasks = true;
        break;
    }
    case kBiJpeg:
    case kBiPng:
        Unsupported("embedded JPEG or PNG");
    default:
        Unsupported("compression " + std::to_string(h.Compression));
    }
}

// Where the colour table and the pixels are, and how many table entries to read. The table
// starts at after; with a file header the pixels are where it says, a packed DIB has them right
// after its colour table.
void PlaceTableAndPixels(std::span<const std::uint8_t> d, std::size_t i, std::uint32_t infoSize,
                         std::size_t after, std::uint32_t colorsUsed, bool fileHeader, THeader& h)
{
    const std::uint64_t w = std::uint64_t(h.Width), hh = std::uint64_t(std::abs(h.Height));
    h.PaletteAt = after;
    std::size_t tableBytes = 0;  // the colour table's size in a packed DIB
    if (h.Bpp > 8) {
        // A colour table beside true-colour pixels is only a display hint; skip it, whatever
        // size it claims (a packed DIB must still hold it).
        tableBytes = std::size_t(colorsUsed) * h.PaletteEntrySize;
    } else {
        const std::size_t most = std::size_t(1) << h.Bpp;
        h.PaletteCount = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        tableBytes = h.PaletteCount * h.PaletteEntrySize;
    }

    if (fileHeader) {
        const std::uint32_t offset = U32(d, 10);
        if (offset < i + std::min<std::uint32_t>(infoSize, 40) || offset > d.size())
            Bad("pixel data offset " + std::to_string(offset) + " out of range");
        h.PixelsAt = offset;
        // An offset that points into the colour table is wrong when the whole table and all the
        // pixels behind it fit the file: the pixels follow the table.
        const std::size_t stride = ((std::size_t(w) * std::size_t(h.Bpp) + 31) / 32) * 4;
        const bool packed = h.Compression == kBiRgb && !h.Rle24;
        if (packed && h.Bpp <= 8 && offset < after + tableBytes && after + tableBytes <= d.size() &&
            (d.size() - after - tableBytes) / stride >= hh) {
            h.PixelsAt = after + tableBytes;
        } else if (offset >= after) {
            // The palette ends where the pixels begin: OS/2 files often store fewer entries than
            // their bit depth allows and say so only through the offset.
            h.PaletteCount = std::min(h.PaletteCount, (offset - after) / h.PaletteEntrySize);
        }
    } else {
        h.PixelsAt = after + tableBytes;
        if (h.PixelsAt > d.size())
            Bad("truncated colour table");
    }
    // Missing entries read as black.
    const std::size_t room = after < d.size() ? (d.size() - after) / h.PaletteEntrySize : 0;
    h.PaletteCount = std::min(h.PaletteCount, room);
}

// infoAt: where the info header starts (14 after a file header, 0 for a packed DIB).
THeader ParseHeader(std::span<const std::uint8_t> d, std::size_t infoAt, bool fileHeader)
{
    THeader h;
    std::uint32_t colorsUsed = 0;
    const std::uint32_t infoSize = ReadInfoHeader(d, infoAt, h, colorsUsed);
    std::size_t after = infoAt + infoSize;  // first byte after the info header and its masks
    ReadCompression(d, infoAt, infoSize, h, after);
    if (!ValidBpp(h.Bpp))
        Bad(std::to_string(h.Bpp) + " bits per pixel");
    if (h.Width <= 0 || h.Height == 0 || h.Height == INT32_MIN)
        Bad("image size " + std::to_string(h.Width) + " x " + std::to_string(h.Height));
    const std::uint64_t w = std::uint64_t(h.Width), hh = std::uint64_t(std::abs(h.Height));
    if (!PixelBudgetAllows(w, hh))
        Bad("image of " + std::to_string(w) + " x " + std::to_string(hh) + " pixels is too large");
    PlaceTableAndPixels(d, infoAt, infoSize, after, colorsUsed, fileHeader, h);
    return h;
}

// Run-length pixels (RLE8, RLE4). Pixels the codes skip (delta, early end of line or bitmap)
// stay transparent; returns how many pixels were written.
std::uint64_t DecodeRle(std::span<const std::uint8_t> d, const THeader& h,
                        const std::vector<TColor32>& palette, TBitmap32& bmp)
{
    const bool rle8 = h.Compression == kBiRle8, rle24 = h.Rle24;
    const int w = bmp.Width(), hgt = bmp.Height();
    std::size_t p = h.PixelsAt;
    int x = 0, y = 0;  // y counts rows in file order
    std::uint64_t written = 0;
    TColor32* row = bmp.ScanLine(h.Height < 0 ? 0 : hgt - 1);
    auto moveTo = [&](int nx, int ny) {
        x = std::min(nx, w);
        y = std::min(ny, hgt);
        if (y < hgt)
            row = bmp.ScanLine(h.Height < 0 ? y : hgt - 1 - y);
    };
    // A run that reaches past the row's end is cut there.
    auto putColor = [&](TColor32 c) {
        if (x < w) {
            row[x++] = c;
            ++written;
        }
    };
    auto put = [&](unsigned index) { putColor(palette[index]); };
    auto bgr = [&](std::size_t at) {
        return 0xFF000000u | (TColor32(d[at + 2]) << 16) | (TColor32(d[at + 1]) << 8) | d[at];
    };
    bool ended = false;
    while (!ended && y < hgt) {
        if (d.size() - p < 2)
            break;
        const unsigned n = d[p], c = d[p + 1];
        if (rle24 && n > 0) {  // a run: the count, then blue, green, red
            if (d.size() - p < 4)
                break;
            for (unsigned k = 0; k < n && x < w; ++k)
                putColor(bgr(p + 1));
            p += 4;
            continue;
        }
        p += 2;
        if (n > 0) {
            for (unsigned k = 0; k < n && x < w; ++k)
                put(rle8 ? c : (k % 2 == 0 ? c >> 4 : c & 15));
            continue;
        }
        switch (c) {
        case 0:  // end of line
            moveTo(0, y + 1);
            break;
        case 1:  // end of bitmap
            ended = true;
            break;
        case 2:  // delta: right and up (in file order, down the rows)
            if (d.size() - p < 2)
                Bad("pixel data truncated");
            moveTo(x + d[p], y + d[p + 1]);
            p += 2;
            break;
        default: {  // a literal span, padded to a 16-bit boundary
            const std::size_t bytes = rle24 ? std::size_t(c) * 3 : rle8 ? c : (c + 1) / 2;
            if (d.size() - p < bytes)
                Bad("pixel data truncated");
            for (unsigned k = 0; k < c && x < w; ++k) {
                if (rle24)
                    putColor(bgr(p + std::size_t(k) * 3));
                else
                    put(rle8 ? d[p + k] : (k % 2 == 0 ? d[p + k / 2] >> 4 : d[p + k / 2] & 15));
            }
            p = std::min(d.size(), p + bytes + (bytes & 1));
            break;
        }
        }
    }
    // Data that stops short of the last row without an end code is a cut-off file.
    if (!ended && y < hgt && written < std::uint64_t(w) * std::uint64_t(hgt))
        Bad("pixel data truncated");
    return written;
}

// The colour table's entries, opaque; a table for 8 bits or fewer is filled up with black.
std::vector<TColor32> ReadPalette(std::span<const std::uint8_t> d, const THeader& h)
{
    std::vector<TColor32> palette;
    for (std::size_t i = 0; i < h.PaletteCount; ++i) {
        const std::size_t at = h.PaletteAt + i * h.PaletteEntrySize;
        palette.push_back(0xFF000000u | (TColor32(d[at + 2]) << 16) | (TColor32(d[at + 1]) << 8) | d[at]);
    }
    if (h.Bpp <= 8)
        palette.resize(std::size_t(1) << h.Bpp, 0xFF000000u);
    return palette;
}

// Uncompressed and bit-field pixels into bmp (sized here); returns whether the image reports alpha.
bool DecodeRows(std::span<const std::uint8_t> d, const THeader& h, const std::vector<TColor32>& palette,
                bool zeroAlphaMeansOpaque, TBitmap32& bmp)
{
    const int w = int(h.Width), hgt = int(std::abs(h.Height));
    const std::size_t stride = ((std::size_t(w) * h.Bpp + 31) / 32) * 4;
    std::uint32_t masks[4] = {h.Masks[0], h.Masks[1], h.Masks[2], h.Masks[3]};
    if (!h.HasMasks && h.Bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (h.Bpp == 16)  // only the pixel's own bits count
        for (std::uint32_t& m : masks)
            m &= 0xFFFF;
    const TField r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    if (!r.Contiguous() || !g.Contiguous() || !b.Contiguous() || !a.Contiguous())
        Unsupported("bit fields that are not contiguous");
    bool reportAlpha = (h.Bpp == 32 && h.Compression == kBiRgb) || (h.HasMasks && masks[3] != 0);

    bmp.SetSizeUninitialized(w, hgt);
    bool anyAlpha = false;
    for (int row = 0; row < hgt; ++row) {
        const std::uint8_t* src = d.data() + h.PixelsAt + stride * std::size_t(row);
        TColor32* out = bmp.ScanLine(h.Height < 0 ? row : hgt - 1 - row);
        switch (h.Bpp) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int per = 8 / h.Bpp, mask = (1 << h.Bpp) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - h.Bpp * (x % per + 1);
                out[x] = palette[std::size_t((src[x / per] >> shift) & mask)];
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x, src += 3)
                out[x] = 0xFF000000u | (TColor32(src[2]) << 16) | (TColor32(src[1]) << 8) | src[0];
            break;
        case 32:
            if (h.Compression == kBiRgb) {
                for (int x = 0; x < w; ++x, src += 4)
                    out[x] = TColor32(src[0]) | (TColor32(src[1]) << 8) | (TColor32(src[2]) << 16) |
                             (TColor32(src[3]) << 24);
                for (int x = 0; x < w && !anyAlpha; ++x)
                    anyAlpha = (out[x] >> 24) != 0;
                break;
            }
            [[fallthrough]];
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::size_t at = std::size_t(src - d.data()) + std::size_t(x) * std::size_t(h.Bpp / 8);
                const std::uint32_t px = h.Bpp == 16 ? U16(d, at) : U32(d, at);
                out[x] =
                    ((a.Mask ? a.Get(px) : 255u) << 24) | (r.Get(px) << 16) | (g.Get(px) << 8) | b.Get(px);
            }
            break;
        }
    }
    if (h.Bpp == 32 && h.Compression == kBiRgb && !anyAlpha && zeroAlphaMeansOpaque) {
        const std::size_t n = std::size_t(w) * std::size_t(hgt);
        for (std::size_t i = 0; i < n; ++i)
            bmp.Bits()[i] |= 0xFF000000u;
        reportAlpha = false;
    }
    return reportAlpha;
}

TBitmap32 Decode(std::span<const std::uint8_t> d, TBmpInfo* info, bool zeroAlphaMeansOpaque)
{
    const bool fileHeader = IsBmp(d);
    if (!fileHeader && !IsDib(d))
        Bad("no BMP signature");
    const THeader h = ParseHeader(d, fileHeader ? kBmpFileHeaderSize : 0, fileHeader);
    const int w = int(h.Width), hgt = int(std::abs(h.Height));
    const bool rle = h.Compression == kBiRle8 || h.Compression == kBiRle4 || h.Rle24;
    const std::size_t stride = ((std::size_t(w) * h.Bpp + 31) / 32) * 4;
    // The last row needs only its pixel bytes, not its padding.
    const std::size_t lastRow = (std::size_t(w) * h.Bpp + 7) / 8;
    if (!rle && d.size() - h.PixelsAt < stride * (hgt - 1) + lastRow)
        Bad("pixel data truncated");

    const std::vector<TColor32> palette = ReadPalette(d, h);
    bool reportAlpha = false, indexed = h.Bpp <= 8;
    TBitmap32 bmp;
    if (rle) {
        bmp.SetSize(w, hgt, 0);
        // Skipped pixels are transparent, which makes the image one with alpha.
        if (DecodeRle(d, h, palette, bmp) < std::uint64_t(w) * std::uint64_t(hgt)) {
            reportAlpha = true;
            indexed = false;
        }
    } else {
        reportAlpha = DecodeRows(d, h, palette, zeroAlphaMeansOpaque, bmp);
    }
    if (info) {
        info->BitsPerPixel = h.Bpp;
        info->HasAlpha = reportAlpha;
        info->Indexed = indexed;
        info->Palette.assign(palette.begin(), palette.begin() + std::ptrdiff_t(indexed ? h.PaletteCount : 0));
    }
    return bmp;
}

}  // namespace

bool IsBmp(std::span<const std::uint8_t> data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool IsDib(std::span<const std::uint8_t> d)
{
    if (d.size() < 16)
        return false;
    const std::uint32_t size = U32(d, 0);
    if (size != 12 && size != 16 && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 &&
        size != 124)
        return false;
    if (size == 12)
        return U16(d, 4) > 0 && U16(d, 6) > 0 && U16(d, 8) == 1 && ValidBpp(U16(d, 10));
    if (d.size() < 20)
        return false;
    const std::int32_t w = std::int32_t(U32(d, 4)), h = std::int32_t(U32(d, 8));
    const std::uint32_t compression = size >= 20 && d.size() >= 20 ? U32(d, 16) : 0;
    return w > 0 && h != 0 && U16(d, 12) == 1 && ValidBpp(U16(d, 14)) &&
           (compression <= kBiBitfields || compression == kBiAlphaBitfields);
}

TBitmap32 DecodeBmp(std::span<const std::uint8_t> data, TBmpInfo* info)
{
    return Decode(data, info, true);
}

TBitmap32 ReadBmpStream(std::span<const std::uint8_t> data)
{
    return Decode(data, nullptr, false);
}

TBitmap32 LoadBmpFile(const std::string& path, TBmpInfo* info)
{
    const std::vector<std::uint8_t> data = ReadFileBytes(path, kMaxImagePixels * 4 + (1u << 20));
    try {
        return DecodeBmp(data, info);
    } catch (const TBmpError& e) {
        throw TBmpError("'" + path + "': " + e.what(), e.Unsupported);
    }
}

}  // namespace huebench
