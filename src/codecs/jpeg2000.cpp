/*
 * Recognises JPEG 2000 data by its leading bytes and decodes it through OpenJPEG, bound at run
 * time, into 8-bit pixels. Data flows from the caller's span through a memory source that the
 * stream callbacks read, then into the library's image, whose components are sampled pixel by
 * pixel into the record. The order is fixed: codec setup, stream, header, size checks, decode,
 * component checks, conversion. The record is written only after the last check, so a false return
 * leaves it untouched.
 */
#include "codecs/jpeg2000.h"

#include "codecs/fmt_reader.h"
#include "codecs/lazy_library.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <openjpeg.h>

namespace huebench {

namespace {

// clang-format off
#define HUEBENCH_OPENJPEG_FUNCTIONS(X)                                                               \
    X(opj_create_decompress) X(opj_destroy_codec) X(opj_set_info_handler) X(opj_set_warning_handler) \
    X(opj_set_error_handler) X(opj_set_default_decoder_parameters) X(opj_setup_decoder)              \
    X(opj_stream_create) X(opj_stream_destroy) X(opj_stream_set_user_data)                           \
    X(opj_stream_set_user_data_length) X(opj_stream_set_read_function)                               \
    X(opj_stream_set_skip_function) X(opj_stream_set_seek_function) X(opj_read_header) X(opj_decode) \
    X(opj_end_decompress) X(opj_image_destroy)
// clang-format on
HUEBENCH_LAZY_LIBRARY(TOpenJpeg, HUEBENCH_SONAME_OPENJPEG, HUEBENCH_OPENJPEG_FUNCTIONS)

const std::uint8_t kJp2Magic[] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const std::uint8_t kJ2kMagic[] = {0xFF, 0x4F, 0xFF, 0x51};

// Memory source for OpenJPEG's stream callbacks.
struct TMemSource {
    std::span<const std::uint8_t> Data;
    // Stays within 0..Data.size(); the callbacks rely on this when they subtract it from the size.
    std::size_t Pos = 0;
};

OPJ_SIZE_T ReadMem(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<TMemSource*>(user);
    const std::size_t left = s->Data.size() - s->Pos;
    // OpenJPEG takes -1, not 0, as the end of the stream. A request larger than what is left gets
    // a short count instead.
    if (left == 0)
        return OPJ_SIZE_T(-1);
    const std::size_t take = std::min<std::size_t>(n, left);
    std::memcpy(buffer, s->Data.data() + s->Pos, take);
    s->Pos += take;
    return take;
}

// Moves as far as the data allows and returns the signed distance really moved: a skip of -10 from
// position 4 lands on 0 and returns -4.
OPJ_OFF_T SkipMem(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<TMemSource*>(user);
    if (n < 0) {
        const std::size_t back = std::min<std::size_t>(std::size_t(-n), s->Pos);
        s->Pos -= back;
        return -OPJ_OFF_T(back);
    }
    const std::size_t take = std::min<std::size_t>(std::size_t(n), s->Data.size() - s->Pos);
    s->Pos += take;
    return OPJ_OFF_T(take);
}

OPJ_BOOL SeekMem(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<TMemSource*>(user);
    // A seek to exactly the size is accepted; the next read then reports the end. A refused seek
    // leaves the position alone.
    if (n < 0 || std::uint64_t(n) > s->Data.size())
        return OPJ_FALSE;
    s->Pos = std::size_t(n);
    return OPJ_TRUE;
}

// The library's messages would go to stderr; a file that fails just fails.
void Quiet(const char*, void*) {}

// The objects below exist only once the library is open.
struct TCodecFree {
    void operator()(opj_codec_t* c) const { TOpenJpeg::Get()->opj_destroy_codec(c); }
};
struct TStreamFree {
    void operator()(opj_stream_t* s) const { TOpenJpeg::Get()->opj_stream_destroy(s); }
};
struct TImageFree {
    void operator()(opj_image_t* i) const { TOpenJpeg::Get()->opj_image_destroy(i); }
};

// The sample of component c under the image's pixel (x, y), counted from the image's own
// top-left corner (x0, y0) on the reference grid, scaled to 8 bits (signed data shifted to
// unsigned first). A subsampled component's first sample sits on the first multiple of its step at
// or after the image's corner, so the pixels before it take that first sample.
inline std::uint8_t Sample8(const opj_image_comp_t& c, std::uint32_t x0, std::uint32_t y0, std::uint32_t x,
                            std::uint32_t y)
{
    // Dividing the grid position rounds down, and c.x0 is already in component steps. With x0 = 3,
    // dx = 2 and c.x0 = 2, pixel 0 gives 3/2 - 2 = -1, clamped to sample 0; pixel 1 gives 4/2 - 2
    // = 0, pixel 3 gives 1. The arithmetic is signed 64-bit because the difference can be
    // negative.
    const std::int64_t sx = std::int64_t((std::uint64_t(x0) + x) / c.dx) - c.x0;
    const std::int64_t sy = std::int64_t((std::uint64_t(y0) + y) / c.dy) - c.y0;
    const std::uint32_t cx = std::uint32_t(std::clamp<std::int64_t>(sx, 0, c.w - 1));
    const std::uint32_t cy = std::uint32_t(std::clamp<std::int64_t>(sy, 0, c.h - 1));
    std::int64_t v = c.data[std::size_t(cy) * c.w + cx];
    if (c.sgnd)
        v += std::int64_t(1) << (c.prec - 1);
    const std::int64_t maxv = (std::int64_t(1) << c.prec) - 1;
    // Decoded values may overshoot the nominal range, so they are clamped before scaling. Adding
    // maxv / 2 rounds to nearest: 2048 at 12 bits becomes (522240 + 2047) / 4095 = 128. Precision
    // must be 1..31, which the caller checks: maxv is then at least 1 and the product fits 64
    // bits.
    v = std::clamp<std::int64_t>(v, 0, maxv);
    return std::uint8_t((v * 255 + maxv / 2) / maxv);
}

// Rounds to nearest by adding a half before the cast truncates; clamping comes first because
// converting an out-of-range double to an integer type is undefined.
inline std::uint8_t Clamp8(double v)
{
    return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

}  // namespace

bool SniffJpeg2000(std::span<const std::uint8_t> data)
{
    return fmt::StartsWith(data, kJp2Magic, sizeof kJp2Magic) ||
           fmt::StartsWith(data, kJ2kMagic, sizeof kJ2kMagic);
}

bool DecodeJpeg2000(std::span<const std::uint8_t> data, TImageRecord& out)
{
    // Sniffing first means that data of another format never causes the library to be opened.
    const TOpenJpeg* opj = SniffJpeg2000(data) ? TOpenJpeg::Get() : nullptr;
    if (!opj)
        return false;
    const bool jp2 = fmt::StartsWith(data, kJp2Magic, sizeof kJp2Magic);
    std::unique_ptr<opj_codec_t, TCodecFree> codec(
        opj->opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec)
        return false;
    opj->opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj->opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj->opj_set_error_handler(codec.get(), Quiet, nullptr);
    opj_dparameters_t params;
    opj->opj_set_default_decoder_parameters(&params);
    if (!opj->opj_setup_decoder(codec.get(), &params))
        return false;

    // Declared before the stream, so it is destroyed after it: the stream keeps a pointer to this
    // local. That is also why no free function is passed with the user data.
    TMemSource source{data, 0};
    std::unique_ptr<opj_stream_t, TStreamFree> stream(
        opj->opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return false;
    opj->opj_stream_set_user_data(stream.get(), &source, nullptr);
    // The library works out how many bytes remain from this length, so it must be set before the
    // header is read.
    opj->opj_stream_set_user_data_length(stream.get(), data.size());
    opj->opj_stream_set_read_function(stream.get(), ReadMem);
    opj->opj_stream_set_skip_function(stream.get(), SkipMem);
    opj->opj_stream_set_seek_function(stream.get(), SeekMem);

    opj_image_t* raw = nullptr;
    if (!opj->opj_read_header(stream.get(), codec.get(), &raw)) {
        // The owning pointer takes over only after success, so anything a failed header read left
        // in raw is released here.
        opj->opj_image_destroy(raw);
        return false;
    }
    std::unique_ptr<opj_image_t, TImageFree> image(raw);
    // Size and layout are checked before any pixel memory is taken.
    if (image->x1 <= image->x0 || image->y1 <= image->y0)
        return false;
    // The corner test above keeps these unsigned differences from wrapping.
    const std::uint32_t w = image->x1 - image->x0, h = image->y1 - image->y0;
    if (!PixelBudgetAllows(w, h) || image->numcomps < 1 || image->numcomps > 4)
        return false;
    // The library holds every sample as a 32-bit integer: the budget counts samples, not pixels.
    if (std::uint64_t(w) * h * image->numcomps > kMaxImagePixels)
        return false;
    // Both calls must succeed; a partly decoded image is not handed out.
    if (!opj->opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj->opj_end_decompress(codec.get(), stream.get()))
        return false;

    const std::uint32_t n = image->numcomps;
    for (std::uint32_t i = 0; i < n; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        // The component must span the image: with an offset corner it may start a step late and
        // end a step early, never more.
        if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec < 1 || c.prec > 31 ||
            (std::uint64_t(c.w) + 1) * c.dx < w || (std::uint64_t(c.h) + 1) * c.dy < h)
            return false;
    }
    // A colour space the file names wins; otherwise the component count decides.
    const bool cmyk = image->color_space == OPJ_CLRSPC_CMYK && n == 4;
    const bool ycc =
        (image->color_space == OPJ_CLRSPC_SYCC || image->color_space == OPJ_CLRSPC_EYCC) && n >= 3;
    const bool gray = n <= 2;
    // The extra component counts as alpha: the second of two or the fourth of four, unless the
    // four are CMYK. YCC with four components therefore keeps its alpha.
    const bool alpha = !cmyk && (n == 2 || n == 4);

    out.Width = int(w);
    out.Height = int(h);
    out.Palette.clear();
    // Format tells what the file held; the pixels below are converted to RGB in every case.
    out.Format = cmyk   ? TPixelFormat::Cmyk
                 : gray ? (alpha ? TPixelFormat::GrayAlpha : TPixelFormat::Gray)
                        : (alpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
    out.Pixels.resize(std::size_t(w) * h);
    const opj_image_comp_t* c = image->comps;
    const std::uint32_t x0 = image->x0, y0 = image->y0;
    for (std::uint32_t y = 0; y < h; ++y) {
        TColor32* line = out.Pixels.data() + std::size_t(y) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t r, g, b, a = 255;
            if (gray) {
                r = g = b = Sample8(c[0], x0, y0, x, y);
                if (alpha)
                    a = Sample8(c[1], x0, y0, x, y);
            } else if (cmyk) {
                // Samples are amounts of ink, so each is inverted and then darkened by black: cyan
                // 51 and black 55 give red 204 * 200 / 255 = 160.
                const int k = 255 - Sample8(c[3], x0, y0, x, y);
                r = std::uint8_t((255 - Sample8(c[0], x0, y0, x, y)) * k / 255);
                g = std::uint8_t((255 - Sample8(c[1], x0, y0, x, y)) * k / 255);
                b = std::uint8_t((255 - Sample8(c[2], x0, y0, x, y)) * k / 255);
            } else if (ycc) {
                // Chroma is centred on 128 after scaling to 8 bits. Luma 100 with a cr sample of
                // 178 gives red 100 + 1.402 * 50 = 170.1, stored as 170.
                const double yy = Sample8(c[0], x0, y0, x, y), cb = Sample8(c[1], x0, y0, x, y) - 128.0,
                             cr = Sample8(c[2], x0, y0, x, y) - 128.0;
                r = Clamp8(yy + 1.402 * cr);
                g = Clamp8(yy - 0.344136 * cb - 0.714136 * cr);
                b = Clamp8(yy + 1.772 * cb);
            } else {
                r = Sample8(c[0], x0, y0, x, y);
                g = Sample8(c[1], x0, y0, x, y);
                b = Sample8(c[2], x0, y0, x, y);
            }
            // Gray images took their alpha from component 1 above; reading component 3 there would
            // run past their component array.
            if (alpha && !gray)
                a = Sample8(c[3], x0, y0, x, y);
            line[x] = MakeColor32(r, g, b, a);
        }
    }
    return true;
}

}  // namespace huebench
