#include "codecs/png_reader.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace huebench {

namespace {

struct TSource {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;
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

// The two steps that call into libpng hold no C++ object with a destructor, so the long jump
// of an error skips nothing.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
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
    png_set_interlace_handling(png);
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

bool ReadPngPixels(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    TSource source{data.data(), data.size(), 0};
    png_set_read_fn(png, &source, OnRead);
    png_uint_32 w = 0, h = 0;
    bool ok = ReadHeader(png, info, &w, &h) && PixelBudgetAllows(w, h);
    std::vector<TColor32> pixels;
    std::vector<png_bytep> rows;
    if (ok) {
        try {
            pixels.resize(std::size_t(w) * h);
            rows.resize(h);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok) {
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t(y) * w);
        ok = ReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return false;
    static_assert(std::endian::native == std::endian::little, "B, G, R, A bytes make $AARRGGBB");
    out.Width = int(w);
    out.Height = int(h);
    out.Pixels = std::move(pixels);
    return true;
}

}  // namespace huebench
