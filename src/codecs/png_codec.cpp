// PNG through libpng straight into the bitmap, and a writer of its own on libdeflate. Every libpng
// message (a cut-off file's "Read Error" among them) goes to this reader and nowhere else, so a
// broken file fails without a word on stderr.
#include "codecs/exif_orientation.h"
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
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

// --- writing ------------------------------------------------------------------------------------

namespace {

void PutU32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    const std::uint8_t b[4] = {std::uint8_t(x >> 24), std::uint8_t(x >> 16), std::uint8_t(x >> 8),
                               std::uint8_t(x)};
    v.insert(v.end(), b, b + 4);
}

// Appends a chunk whose body is already at body_pos..end of v (after its length and type).
void CloseChunk(std::vector<std::uint8_t>& v, std::size_t lengthPos)
{
    const std::size_t body = lengthPos + 8;
    const std::uint32_t len = std::uint32_t(v.size() - body);
    v[lengthPos] = std::uint8_t(len >> 24);
    v[lengthPos + 1] = std::uint8_t(len >> 16);
    v[lengthPos + 2] = std::uint8_t(len >> 8);
    v[lengthPos + 3] = std::uint8_t(len);
    PutU32(v, std::uint32_t(libdeflate_crc32(0, v.data() + lengthPos + 4, v.size() - lengthPos - 4)));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& v, const char* type)
{
    const std::size_t pos = v.size();
    PutU32(v, 0);
    v.insert(v.end(), type, type + 4);
    return pos;
}

// Sum of the filtered bytes as signed magnitudes: the usual guess of what deflates best.
std::uint32_t Cost(const std::uint8_t* f, std::size_t n)
{
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < n; ++i)
        s += std::uint32_t(std::abs(int(std::int8_t(f[i]))));
    return s;
}

std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row in PNG order (R, G, B[, A]) into its candidate filters; writes the cheapest with its
// filter byte to out. Screen content is mostly flat runs and repeats, where None, Sub and Up
// already give the zeros deflate wants; Paeth is tried too since photos gain from it.
void FilterRow(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t n, std::size_t bpp,
               std::uint8_t* scratch, std::uint8_t* out)
{
    std::uint8_t* sub = scratch;
    std::uint8_t* up = scratch + n;
    std::uint8_t* paeth = scratch + 2 * n;
    for (std::size_t i = 0; i < bpp; ++i) {
        sub[i] = cur[i];
        up[i] = std::uint8_t(cur[i] - prev[i]);
        paeth[i] = std::uint8_t(cur[i] - prev[i]);
    }
    for (std::size_t i = bpp; i < n; ++i)
        sub[i] = std::uint8_t(cur[i] - cur[i - bpp]);
    for (std::size_t i = bpp; i < n; ++i)
        up[i] = std::uint8_t(cur[i] - prev[i]);
    const std::uint32_t costNone = Cost(cur, n), costSub = Cost(sub, n), costUp = Cost(up, n);
    std::uint32_t best = std::min({costNone, costSub, costUp});
    // Paeth only where the cheap filters leave much behind (flat rows cost nearly nothing).
    bool usePaeth = false;
    if (best > n / 4) {
        for (std::size_t i = bpp; i < n; ++i)
            paeth[i] = std::uint8_t(cur[i] - Paeth(cur[i - bpp], prev[i], prev[i - bpp]));
        const std::uint32_t costPaeth = Cost(paeth, n);
        usePaeth = costPaeth < best;
        best = std::min(best, costPaeth);
    }
    if (usePaeth) {
        out[0] = 4;
        std::memcpy(out + 1, paeth, n);
    } else if (best == costNone) {
        out[0] = 0;
        std::memcpy(out + 1, cur, n);
    } else if (best == costSub) {
        out[0] = 1;
        std::memcpy(out + 1, sub, n);
    } else {
        out[0] = 2;
        std::memcpy(out + 1, up, n);
    }
}

struct TCompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

namespace {

std::vector<std::uint8_t> WritePng(const TBitmap32& image, bool withAlpha, int level, TProgress* progress)
{
    if (image.Empty() || !PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    const std::size_t w = std::size_t(image.Width()), h = std::size_t(image.Height());
    const std::size_t bpp = withAlpha ? 4 : 3, n = w * bpp, stride = n + 1;
    // Written once each, so not zeroed first (a 4K screenshot's data is 25 MB).
    std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[stride * h]);
    std::vector<std::uint8_t> rows(2 * n), scratch(3 * n);
    std::uint8_t* prev = rows.data();
    std::uint8_t* cur = rows.data() + n;
    std::fill(prev, prev + n, std::uint8_t(0));
    for (std::size_t y = 0; y < h; ++y) {
        const TColor32* src = image.ScanLine(int(y));
        if (withAlpha) {
            for (std::size_t x = 0; x < w; ++x) {
                const TColor32 c = src[x];
                cur[4 * x] = std::uint8_t(c >> 16);
                cur[4 * x + 1] = std::uint8_t(c >> 8);
                cur[4 * x + 2] = std::uint8_t(c);
                cur[4 * x + 3] = std::uint8_t(c >> 24);
            }
        } else {
            for (std::size_t x = 0; x < w; ++x) {
                const TColor32 c = src[x];
                cur[3 * x] = std::uint8_t(c >> 16);
                cur[3 * x + 1] = std::uint8_t(c >> 8);
                cur[3 * x + 2] = std::uint8_t(c);
            }
        }
        FilterRow(cur, prev, n, bpp, scratch.data(), filtered.get() + y * stride);
        std::swap(prev, cur);
        if (progress && y % 64 == 63 && !progress->Report(0.5 * double(y + 1) / double(h)))
            return {};
    }
    rows = {};
    scratch = {};

    std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 1, 12)));
    if (!compressor)
        return {};
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> png(kSignature, kSignature + 8);
    std::size_t chunk = OpenChunk(png, "IHDR");
    PutU32(png, std::uint32_t(w));
    PutU32(png, std::uint32_t(h));
    const std::uint8_t ihdr[] = {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0};
    png.insert(png.end(), ihdr, ihdr + 5);
    CloseChunk(png, chunk);

    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), stride * h);
    // The output stays one IDAT chunk, so its length must fit the chunk's 31 bits.
    if (bound > 0x7FFFFFFFu)
        return {};
    std::unique_ptr<std::uint8_t[]> deflated(new std::uint8_t[bound]);
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), stride * h, deflated.get(), bound);
    filtered.reset();
    if (size == 0)
        return {};
    png.reserve(png.size() + size + 24);
    chunk = OpenChunk(png, "IDAT");
    png.insert(png.end(), deflated.get(), deflated.get() + size);
    deflated.reset();
    CloseChunk(png, chunk);
    CloseChunk(png, OpenChunk(png, "IEND"));
    if (progress && !progress->Report(1.0))
        return {};
    return png;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha, int level, TProgress* progress)
{
    try {
        return WritePng(image, withAlpha, level, progress);
    } catch (const std::bad_alloc&) {  // the clipboard's copy must not take the program down
        return {};
    }
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha)
{
    return EncodePng(image, withAlpha, kPngDefaultLevel, nullptr);
}

bool DecodedToRecord(TDecodedBitmap&& decoded, TImageRecord& out)
{
    const TBitmap32& b = decoded.Bitmap;
    if (b.Empty())
        return false;
    out.Width = b.Width();
    out.Height = b.Height();
    out.Format = decoded.HasAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb;
    out.Palette.clear();
    out.Pixels.assign(b.Bits(), b.Bits() + std::size_t(b.Width()) * std::size_t(b.Height()));
    return true;
}

}  // namespace huebench
