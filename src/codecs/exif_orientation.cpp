/*
 * Finds the orientation value in a photo's metadata and rearranges pixels to match it. The JPEG
 * and PNG walkers only locate the embedded TIFF block and hand it to ExifOrientation. Malformed or
 * missing data gives 1, which both ApplyExifOrientation overloads treat as nothing to do. The two
 * overloads share one coordinate mapping and differ in where the pixels live.
 */
#include "codecs/exif_orientation.h"

#include "codecs/fmt_reader.h"

#include <cstring>
#include <utility>
#include <vector>

namespace huebench {

int ExifOrientation(std::span<const std::uint8_t> tiff)
{
    if (tiff.size() < 8)
        return 1;
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big && !(tiff[0] == 'I' && tiff[1] == 'I'))
        return 1;
    fmt::TSpanReader r(tiff);
    auto u16 = [&] { return big ? r.U16BE() : r.U16LE(); };
    auto u32 = [&] { return big ? r.U32BE() : r.U32LE(); };
    r.Seek(2);
    if (u16() != 42)
        return 1;
    // The offset counts from the start of the TIFF block, so tiff must begin at the byte order
    // mark.
    if (!r.Seek(u32()))
        return 1;
    const std::uint16_t entries = u16();
    // An entry takes 12 bytes (2 + 2 + 4 + 2 + 2). The Ok test ends the loop early when the
    // declared count runs past the data.
    for (std::uint16_t i = 0; i < entries && r.Ok(); ++i) {
        const std::uint16_t tag = u16(), type = u16();
        const std::uint32_t count = u32();
        const std::uint16_t value = u16();  // a SHORT sits first in the 4-byte value field
        r.Skip(2);
        if (tag == 0x0112 && r.Ok())
            return type == 3 && count == 1 && value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

int JpegExifOrientation(std::span<const std::uint8_t> jpeg)
{
    fmt::TSpanReader r(jpeg);
    if (r.U8() != 0xFF || r.U8() != 0xD8)
        return 1;
    // The APP segments come before the first frame or scan.
    while (r.Ok() && r.Remaining() >= 4) {
        if (r.U8() != 0xFF)
            return 1;
        const std::uint8_t marker = r.U8();
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xDA || marker == 0xD9)
            return 1;
        // The length includes its own two bytes: 16 means a body of 14. Below 2 the subtraction
        // would wrap around.
        const std::uint16_t len = r.U16BE();
        if (len < 2 || !r.Has(len - 2u))
            return 1;
        const auto body = r.Bytes(len - 2u);
        // Other data can share this marker, so a segment without the signature is passed over and
        // the walk goes on. Dropping the six bytes makes the TIFF offsets count from the right
        // place.
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0)
            return ExifOrientation(body.subspan(6));
    }
    return 1;
}

int PngExifOrientation(std::span<const std::uint8_t> png)
{
    fmt::TSpanReader r(png);
    r.Seek(8);
    // 12 bytes is the smallest chunk: length, type and checksum around an empty body.
    while (r.Ok() && r.Remaining() >= 12) {
        const std::uint32_t len = r.U32BE(), type = r.U32BE();
        if (!r.Has(std::size_t(len) + 4))
            return 1;
        const auto body = r.Bytes(len);
        // Steps over the checksum, which is not verified.
        r.Skip(4);
        if (type == 0x65584966)  // eXIf
            return ExifOrientation(body);
        if (type == 0x49444154 || type == 0x49454E44)  // the tag counts only before IDAT
            return 1;
    }
    return 1;
}

namespace {

// The stored pixel (sx, sy) shown at (x, y) of the upright picture.
template <class Fn> void ForEachUpright(int orientation, int w, int h, Fn fn)
{
    const bool swap = orientation >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            // A quarter turn clockwise. With a stored picture of w = 3, h = 2 the result is 2 wide
            // and 3 high, and its top left pixel (0, 0) comes from stored (0, 1), the bottom left.
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            // Each index uses the row width of its own picture: ow for the upright one, w for the
            // stored one.
            fn(std::size_t(y) * std::size_t(ow) + std::size_t(x),
               std::size_t(sy) * std::size_t(w) + std::size_t(sx));
        }
}

}  // namespace

void ApplyExifOrientation(TImageRecord& record, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return;
    // A second buffer is needed because writing in place would overwrite pixels still to be read.
    std::vector<TColor32> out(record.Pixels.size());
    ForEachUpright(orientation, record.Width, record.Height,
                   [&](std::size_t to, std::size_t from) { out[to] = record.Pixels[from]; });
    record.Pixels = std::move(out);
    // Swapped only after the walk, which needs the stored width and height.
    if (orientation >= 5)
        std::swap(record.Width, record.Height);
}

void ApplyExifOrientation(TBitmap32& bitmap, int orientation)
{
    if (orientation < 2 || orientation > 8 || bitmap.Empty())
        return;
    const int w = bitmap.Width(), h = bitmap.Height();
    TBitmap32 out;
    // Can stay uninitialized because the mapping writes every target pixel exactly once.
    out.SetSizeUninitialized(orientation >= 5 ? h : w, orientation >= 5 ? w : h);
    const TColor32* src = bitmap.Bits();
    TColor32* dst = out.Bits();
    ForEachUpright(orientation, w, h, [&](std::size_t to, std::size_t from) { dst[to] = src[from]; });
    bitmap = std::move(out);
}

}  // namespace huebench
