/*
 * Converts between AVIF data and 32-bit bitmaps through a table of libavif functions that may be
 * unavailable, in which case decoding gives false and encoding an empty vector. Decoding parses
 * the container, checks the size, decodes one frame, converts it straight into the bitmap and then
 * turns it upright; reading the info stops after the parse. Encoding runs the other way, from
 * bitmap to YUV to bytes. Library objects sit in unique_ptrs whose deleters come from the same
 * table, so an early return releases them.
 */
#include "codecs/avif_codec.h"

#include "codecs/fmt_reader.h"
#include "codecs/lazy_library.h"
#include "imaging/operations.h"

#include <algorithm>
#include <avif/avif.h>
#include <memory>
#include <thread>

namespace huebench {

std::vector<std::uint32_t> IsoBrands(std::span<const std::uint8_t> data)
{
    fmt::TSpanReader r(data);
    const std::uint32_t size = r.U32BE();
    // The smallest box accepted, 16 bytes, holds size, type, major brand and minor version. The
    // box must lie wholly inside the data, and a multiple of 4 lets the loop below end exactly at
    // its edge.
    if (r.U32BE() != FourCC("ftyp") || size < 16 || size > 4096 || size % 4 != 0 || data.size() < size)
        return {};
    std::vector<std::uint32_t> brands{r.U32BE()};
    r.Skip(4);  // minor version
    // The rest are compatible brands: a 24-byte box has 24 - 16 = 8 bytes left, so two of them
    // follow the major brand.
    while (r.Pos() + 4 <= size)
        brands.push_back(r.U32BE());
    return brands;
}

// A compatible brand counts as much as the major one, since an AVIF file may lead with a more
// general brand.
bool SniffAvif(std::span<const std::uint8_t> data)
{
    for (std::uint32_t b : IsoBrands(data))
        if (b == FourCC("avif") || b == FourCC("avis"))
            return true;
    return false;
}

namespace {

// clang-format off
#define HUEBENCH_AVIF_FUNCTIONS(X)                                                             \
    X(avifDecoderCreate) X(avifDecoderDestroy) X(avifDecoderSetIOMemory) X(avifDecoderParse)   \
    X(avifDecoderNextImage) X(avifRGBImageSetDefaults) X(avifImageYUVToRGB) X(avifImageCreate) \
    X(avifImageDestroy) X(avifImageRGBToYUV) X(avifEncoderCreate) X(avifEncoderDestroy)        \
    X(avifEncoderWrite) X(avifRWDataFree)
// clang-format on
HUEBENCH_LAZY_LIBRARY(TAvif, HUEBENCH_SONAME_AVIF, HUEBENCH_AVIF_FUNCTIONS)

int Threads()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
    // and 32 cores into 8.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

}  // namespace

bool DecodeAvif(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    const TAvif* avif = TAvif::Get();
    if (!avif)
        return false;
    const std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)> decoder(avif->avifDecoderCreate(),
                                                                              avif->avifDecoderDestroy);
    if (!decoder)
        return false;
    decoder->maxThreads = Threads();
    // Takes the smaller limit, since libavif does not accept one above its own default.
    decoder->imageSizeLimit =
        std::uint32_t(std::min<std::uint64_t>(kMaxImagePixels, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    // Nothing here reads this metadata; the orientation comes from the container's rotation and
    // mirror properties below.
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    // The decoder reads from the caller's memory without copying it, so data has to outlive the
    // decoder, which ends with this function.
    if (avif->avifDecoderSetIOMemory(decoder.get(), data.data(), data.size()) != AVIF_RESULT_OK ||
        avif->avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return false;
    const avifImage* image = decoder->image;
    // Checked between parsing and decoding, so that an oversized picture is refused before its
    // pixels are decoded.
    if (!PixelBudgetAllows(image->width, image->height) ||
        avif->avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
        return false;
    // Fetched and checked again after decoding, because the bitmap is sized from these values and
    // not from those of the parse.
    image = decoder->image;
    if (!PixelBudgetAllows(image->width, image->height))
        return false;

    TBitmap32 bitmap;
    bitmap.SetSizeUninitialized(int(image->width), int(image->height));
    avifRGBImage rgb;
    // Takes the size from the image and resets the other fields, so it has to run before the
    // assignments below.
    avif->avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_BGRA;  // TColor32's byte order
    rgb.depth = 8;
    rgb.pixels = reinterpret_cast<std::uint8_t*>(bitmap.Bits());
    rgb.rowBytes = image->width * 4;
    if (avif->avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK)
        return false;

    // Upright as the file asks: rotation first, then the mirror.
    if (image->transformFlags & AVIF_TRANSFORM_IROT)
        for (int i = 0; i < (image->irot.angle & 3); ++i)
            Rotate90CounterClockwise(bitmap);
    // Must follow the rotation: a quarter turn and a mirror give a different picture in the other
    // order.
    if (image->transformFlags & AVIF_TRANSFORM_IMIR) {
        if (image->imir.mode == 0)
            FlipVert(bitmap);
        else
            FlipHorz(bitmap);
    }
    out.HasAlpha = decoder->alphaPresent != 0;
    out.Bitmap = std::move(bitmap);
    if (progress)
        progress->Report(1.0);
    return true;
}

bool ReadAvifInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    const TAvif* avif = TAvif::Get();
    if (!avif)
        return false;
    const std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)> decoder(avif->avifDecoderCreate(),
                                                                              avif->avifDecoderDestroy);
    if (!decoder || avif->avifDecoderSetIOMemory(decoder.get(), data.data(), data.size()) != AVIF_RESULT_OK ||
        avif->avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return false;
    const avifImage* image = decoder->image;
    if (!PixelBudgetAllows(image->width, image->height))
        return false;
    // An odd number of quarter turns swaps the sides: 4000x3000 with angle 1 is reported as
    // 3000x4000, with angle 2 unchanged. Mirroring does not affect the size.
    const bool turned = (image->transformFlags & AVIF_TRANSFORM_IROT) && (image->irot.angle & 1);
    out = {int(turned ? image->height : image->width), int(turned ? image->width : image->height),
           decoder->alphaPresent != 0};
    return true;
}

std::vector<std::uint8_t> EncodeAvif(const TBitmap32& image, bool withAlpha, int quality)
{
    if (image.Empty() || !PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    const TAvif* avif = TAvif::Get();
    if (!avif)
        return {};
    const std::unique_ptr<avifImage, decltype(&avifImageDestroy)> yuv(
        avif->avifImageCreate(std::uint32_t(image.Width()), std::uint32_t(image.Height()), 8,
                              AVIF_PIXEL_FORMAT_YUV444),
        avif->avifImageDestroy);
    if (!yuv)
        return {};
    avifRGBImage rgb;
    avif->avifRGBImageSetDefaults(&rgb, yuv.get());
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.depth = 8;
    rgb.ignoreAlpha = withAlpha ? AVIF_FALSE : AVIF_TRUE;
    // avifRGBImage has one non-const pixel pointer for both directions; the conversion to YUV only
    // reads through it.
    rgb.pixels = const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(image.Bits()));
    rgb.rowBytes = std::uint32_t(image.Width()) * 4;
    if (avif->avifImageRGBToYUV(yuv.get(), &rgb) != AVIF_RESULT_OK)
        return {};

    const std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)> encoder(avif->avifEncoderCreate(),
                                                                              avif->avifEncoderDestroy);
    if (!encoder)
        return {};
    // Maps 100 to quantizer 0 and 1 to the worst, 63; adding 49 before dividing by 99 rounds to
    // nearest. Quality 70 gives (30 * 63 + 49) / 99 = 19.
    const int q = ((100 - std::clamp(quality, 1, 100)) * AVIF_QUANTIZER_WORST_QUALITY + 49) / 99;
    encoder->maxThreads = Threads();
    encoder->speed = 7;  // a screenshot in about a second; slower speeds gain a few percent
    // Equal bounds pin the quantizer, leaving the encoder no range to choose from.
    encoder->minQuantizer = encoder->maxQuantizer = q;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = q;
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avif->avifEncoderWrite(encoder.get(), yuv.get(), &output);
    std::vector<std::uint8_t> bytes;
    if (result == AVIF_RESULT_OK)
        bytes.assign(output.data, output.data + output.size);
    // The buffer belongs to libavif, so it is freed after the copy above, and also when encoding
    // failed and bytes stays empty.
    avif->avifRWDataFree(&output);
    return bytes;
}

std::vector<std::uint8_t> EncodeAvifDefault(const TBitmap32& image, bool withAlpha)
{
    return EncodeAvif(image, withAlpha, 70);
}

}  // namespace huebench
