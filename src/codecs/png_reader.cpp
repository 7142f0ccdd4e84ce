// PNG through libpng straight into the bitmap. Every libpng message (a cut-off file's "Read
// Error" among them) goes to this reader and nowhere else, so a broken file fails without a word
// on stderr.
#include "codecs/exif_orientation.h"
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace huebench {

namespace {

static_assert(std::endian::native == std::endian::little, "B, G, R, A bytes make $AARRGGBB");

// What the chunks before the first IDAT declare.
struct TPngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int ColorType = -1;
    std::size_t PaletteSize = 0;
    bool HasTrns = false;
    bool TrnsBelowOpaque = false;  // a palette entry (within the palette) below full opacity
    int Orientation = 1;
    bool DataFound = false;  // the first IDAT chunk is there whole
};

bool ReadPngHeader(std::span<const std::uint8_t> data, TPngHeader& h)
{
    if (!SniffPng(data))
        return false;
    fmt::TSpanReader r(data);
    r.Seek(8);
    bool found = false;
    std::vector<std::uint8_t> trns;
    while (r.Ok() && r.Remaining() >= 8) {
        const std::uint32_t len = r.U32BE(), type = r.U32BE();
        const std::size_t body = r.Pos();
        if (len > r.Remaining())
            break;
        if (type == 0x49484452 && len >= 13) {  // IHDR
            if (found)
                break;
            h.Width = r.U32BE();
            h.Height = r.U32BE();
            r.Skip(1);
            h.ColorType = r.U8();
            found = true;
        } else if (type == 0x504C5445 && found) {  // PLTE
            h.PaletteSize = std::min<std::size_t>(len / 3, 256);
        } else if (type == 0x74524E53 && found) {  // tRNS
            h.HasTrns = true;
            const auto b = r.Bytes(std::min<std::uint32_t>(len, 256));
            trns.assign(b.begin(), b.end());
        } else if (type == 0x65584966) {  // eXIf
            h.Orientation = ExifOrientation(r.Bytes(len));
        } else if (type == 0x49444154 || type == 0x49454E44) {  // IDAT, IEND
            h.DataFound = type == 0x49444154 && r.Remaining() - len >= 4;
            break;
        }
        r.Seek(body + len + 4);  // body and CRC
    }
    for (std::size_t i = 0; i < h.PaletteSize && i < trns.size(); ++i)
        h.TrnsBelowOpaque = h.TrnsBelowOpaque || trns[i] < 255;
    return found;
}

bool HeaderHasAlpha(const TPngHeader& h)
{
    switch (h.ColorType) {
    case 0:
    case 2:
        return h.HasTrns;
    case 4:
    case 6:
        return true;
    case 3:
        return h.TrnsBelowOpaque;
    default:
        return false;
    }
}

struct TSource {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;
    TProgress* Progress;
    std::uint32_t Rows;  // rows of all passes
    std::uint32_t RowsDone;
};

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, std::size_t n)
{
    auto* s = static_cast<TSource*>(png_get_io_ptr(png));
    if (s->Size - s->Pos < n)
        png_error(png, "cut off");
    std::memcpy(out, s->Data + s->Pos, n);
    s->Pos += n;
}

void OnRow(png_structp png, png_uint_32, int)
{
    auto* s = static_cast<TSource*>(png_get_io_ptr(png));
    if (++s->RowsDone % 64 == 0 && !s->Progress->Report(double(s->RowsDone) / s->Rows))
        png_error(png, "stopped");
}

// The two steps that call into libpng hold no C++ object with a destructor, so the long jump
// of an error skips nothing.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, int* passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Everything to 8-bit B, G, R, A in memory: $AARRGGBB pixels on this machine.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t(*width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool SniffPng(std::span<const std::uint8_t> data)
{
    static const std::uint8_t magic[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return fmt::StartsWith(data, magic, 8);
}

bool ReadPngInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    TPngHeader h;
    // A file cut off before its pixel data is refused here too, as decoding would.
    if (!ReadPngHeader(data, h) || !h.DataFound || h.Width > 0x7FFFFFFFu || h.Height > 0x7FFFFFFFu ||
        !PixelBudgetAllows(h.Width, h.Height))
        return false;
    const bool swap = h.Orientation >= 5;
    out.Width = int(swap ? h.Height : h.Width);
    out.Height = int(swap ? h.Width : h.Height);
    out.HasAlpha = HeaderHasAlpha(h);
    return true;
}

bool DecodePngBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    TPngHeader header;
    if (!ReadPngHeader(data, header))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    TSource source{data.data(), data.size(), 0, progress, 1, 0};
    png_set_read_fn(png, &source, OnRead);
    // The whole image arrives in a few large reads instead of many of 8 KiB.
    png_set_compression_buffer_size(png, 1u << 16);
    png_uint_32 w = 0, h = 0;
    int passes = 1;
    bool ok = ReadHeader(png, info, &w, &h, &passes) && PixelBudgetAllows(w, h);
    std::vector<png_bytep> rows;
    if (ok) {
        try {
            out.Bitmap.SetSizeUninitialized(int(w), int(h));
            rows.resize(h);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok) {
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(out.Bitmap.ScanLine(int(y)));
        if (progress) {
            source.Rows = h * std::uint32_t(passes);
            png_set_read_status_fn(png, OnRow);
        }
        ok = ReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return false;
    out.HasAlpha = HeaderHasAlpha(header);
    ApplyExifOrientation(out.Bitmap, header.Orientation);
    return true;
}

bool DecodePng(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TDecodedBitmap decoded;
    return DecodePngBitmap(data, decoded, nullptr) && DecodedToRecord(std::move(decoded), out);
}

}  // namespace huebench
