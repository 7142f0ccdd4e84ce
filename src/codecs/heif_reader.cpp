/*
 * Decodes HEIF images through a libheif that is loaded at run time, so without the library reading
 * simply fails. ReadHeifInfo and DecodeHeif both start with OpenPrimary, which checks the brands,
 * the library, its initialisation and the image size, and hands back a context and a handle.
 * ReadHeifInfo stops there, while DecodeHeif has libheif produce interleaved 8-bit pixels and
 * repacks them as $AARRGGBB. The context reads the caller's bytes in place, so data must stay
 * valid until the context is freed.
 */
#include "codecs/heif_reader.h"

#include "codecs/avif_codec.h"
#include "codecs/lazy_library.h"

#include <algorithm>
#include <libheif/heif.h>
#include <memory>

namespace huebench {

bool SniffHeif(std::span<const std::uint8_t> data)
{
    // AVIF files use the same container and commonly list mif1 among their brands too, so they are
    // ruled out first.
    if (SniffAvif(data))
        return false;
    static constexpr std::uint32_t kBrands[] = {
        FourCC("heic"), FourCC("heix"), FourCC("hevc"), FourCC("hevx"), FourCC("heim"),
        FourCC("heis"), FourCC("hevm"), FourCC("hevs"), FourCC("mif1"), FourCC("msf1")};
    for (std::uint32_t b : IsoBrands(data))
        if (std::find(std::begin(kBrands), std::end(kBrands), b) != std::end(kBrands))
            return true;
    return false;
}

namespace {

// clang-format off
#define HUEBENCH_HEIF_FUNCTIONS(X)                                                                   \
    X(heif_init) X(heif_context_alloc) X(heif_context_free)                                          \
    X(heif_context_set_maximum_image_size_limit) X(heif_context_read_from_memory_without_copy)       \
    X(heif_context_get_primary_image_handle) X(heif_image_handle_release)                            \
    X(heif_image_handle_get_width) X(heif_image_handle_get_height)                                   \
    X(heif_image_handle_has_alpha_channel) X(heif_decoding_options_alloc)                            \
    X(heif_decoding_options_free) X(heif_decode_image) X(heif_image_release) X(heif_image_get_width) \
    X(heif_image_get_height) X(heif_image_get_plane_readonly)
// clang-format on
HUEBENCH_LAZY_LIBRARY(THeif, HUEBENCH_SONAME_HEIF, HUEBENCH_HEIF_FUNCTIONS)

// The objects below exist only once the library is open.
struct TContextDeleter {
    // unique_ptr never calls its deleter on null, so Get() is dereferenced only for an object the
    // library itself made.
    void operator()(heif_context* c) const { THeif::Get()->heif_context_free(c); }
};
struct THandleDeleter {
    void operator()(heif_image_handle* h) const { THeif::Get()->heif_image_handle_release(h); }
};
struct TImageDeleter {
    void operator()(heif_image* i) const { THeif::Get()->heif_image_release(i); }
};
struct TOptionsDeleter {
    void operator()(heif_decoding_options* o) const { THeif::Get()->heif_decoding_options_free(o); }
};

using TContextPtr = std::unique_ptr<heif_context, TContextDeleter>;
using THandlePtr = std::unique_ptr<heif_image_handle, THandleDeleter>;

// The file's primary image (its size after the file's rotation, within the pixel budget);
// sideLimit bounds the sides libheif accepts (0: its default).
bool OpenPrimary(std::span<const std::uint8_t> data, int sideLimit, TContextPtr& context, THandlePtr& handle,
                 int& width, int& height)
{
    if (!SniffHeif(data))
        return false;
    const THeif* heif = THeif::Get();
    if (!heif)
        return false;
    // The decoder plugins are registered once for the whole run.
    static const bool initialised = heif->heif_init(nullptr).code == heif_error_Ok;
    // The static keeps the first outcome: after a failed initialisation each later call fails here
    // as well.
    if (!initialised)
        return false;
    context.reset(heif->heif_context_alloc());
    if (!context)
        return false;
    // Set before reading, because libheif applies the limit as it parses the file.
    if (sideLimit > 0)
        heif->heif_context_set_maximum_image_size_limit(context.get(), sideLimit);
    heif_image_handle* rawHandle = nullptr;
    if (heif->heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr)
                .code != heif_error_Ok ||
        heif->heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return false;
    handle.reset(rawHandle);
    width = heif->heif_image_handle_get_width(handle.get());
    height = heif->heif_image_handle_get_height(handle.get());
    // On false, context and handle may already be set; the caller's smart pointers release them.
    // Negative sides count as 0 instead of wrapping to huge unsigned values.
    return PixelBudgetAllows(std::uint64_t(std::max(width, 0)), std::uint64_t(std::max(height, 0)));
}

}  // namespace

bool ReadHeifInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    // Declared before handle so that the handle is released first.
    TContextPtr context;
    THandlePtr handle;
    int width = 0, height = 0;
    if (!OpenPrimary(data, 0, context, handle, width, height))
        return false;
    const THeif* heif = THeif::Get();
    out = {width, height, heif->heif_image_handle_has_alpha_channel(handle.get()) != 0};
    return true;
}

bool DecodeHeif(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    TContextPtr context;
    THandlePtr handle;
    int width = 0, height = 0;
    if (!OpenPrimary(data, 1 << 16, context, handle, width, height))
        return false;
    const THeif* heif = THeif::Get();
    const bool alpha = heif->heif_image_handle_has_alpha_channel(handle.get()) != 0;

    const std::unique_ptr<heif_decoding_options, TOptionsDeleter> options(
        heif->heif_decoding_options_alloc());
    if (!options)
        return false;
    // Zero applies the file's rotation, mirroring and crop, in line with the size the handle
    // reports. The HDR conversion brings deeper images down to the one byte per channel that the
    // loop below reads.
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    if (heif->heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                options.get())
            .code != heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image, TImageDeleter> image(rawImage);
    // The decoded image's own size is used and checked against the budget again, since the earlier
    // check saw only the handle's size.
    const int w = heif->heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif->heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane =
        heif->heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int bytesPerPixel = alpha ? 4 : 3;
    // A row may be padded but not short: 10 RGB pixels need 30 bytes, so a stride of 32 passes and
    // row 2 starts at byte 64.
    if (!plane || !PixelBudgetAllows(std::uint64_t(std::max(w, 0)), std::uint64_t(std::max(h, 0))) ||
        stride < w * bytesPerPixel)
        return false;

    TBitmap32 bitmap;
    bitmap.SetSizeUninitialized(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = plane + std::size_t(y) * std::size_t(stride);
        TColor32* d = bitmap.ScanLine(y);
        // Widening to TColor32 before the shift keeps an alpha of 128 or more out of an int's sign
        // bit. Bytes 0x10, 0x20, 0x30, 0x80 become 0x80102030.
        for (int x = 0; x < w; ++x, s += bytesPerPixel)
            d[x] = (alpha ? TColor32(s[3]) << 24 : 0xFF000000u) | TColor32(s[0]) << 16 | TColor32(s[1]) << 8 |
                   s[2];
    }
    // out is touched only now, so a failed decode leaves it as it was.
    out.HasAlpha = alpha;
    out.Bitmap = std::move(bitmap);
    if (progress)
        progress->Report(1.0);
    return true;
}

}  // namespace huebench
