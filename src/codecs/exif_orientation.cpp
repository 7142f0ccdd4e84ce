#include "codecs/exif_orientation.h"

#include "codecs/fmt_reader.h"

#include <cstring>
#include <utility>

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
    if (!r.Seek(u32()))
        return 1;
    const std::uint16_t entries = u16();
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
        const std::uint16_t len = r.U16BE();
        if (len < 2 || !r.Has(len - 2u))
            return 1;
        const auto body = r.Bytes(len - 2u);
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0)
            return ExifOrientation(body.subspan(6));
    }
    return 1;
}

int PngExifOrientation(std::span<const std::uint8_t> png)
{
    fmt::TSpanReader r(png);
    r.Seek(8);
    while (r.Ok() && r.Remaining() >= 12) {
        const std::uint32_t len = r.U32BE(), type = r.U32BE();
        if (!r.Has(std::size_t(len) + 4))
            return 1;
        const auto body = r.Bytes(len);
        r.Skip(4);
        if (type == 0x65584966)  // eXIf
            return ExifOrientation(body);
        if (type == 0x49444154 || type == 0x49454E44)  // the tag counts only before IDAT
            return 1;
    }
    return 1;
}

void ApplyExifOrientation(TImageRecord& record, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return;
    const int w = record.Width, h = record.Height;
    const bool swap = orientation >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    std::vector<TColor32> out(record.Pixels.size());
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;  // the stored pixel shown at (x, y)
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
            out[std::size_t(y) * std::size_t(ow) + std::size_t(x)] =
                record.Pixels[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
        }
    record.Pixels = std::move(out);
    record.Width = ow;
    record.Height = oh;
}

}  // namespace huebench
