/*
 * Decodes WebP bytes to a 32-bit bitmap, reads size and alpha from the header, and encodes bitmaps
 * lossy or lossless. Decoding starts with ReadFeatures, whose size and flags decide the buffer and
 * the route: still images go through libwebp straight into the bitmap, animations through the
 * separate demux library. Encoding runs in a fixed order of configuration, picture import, memory
 * writer and encode call. Failures come back as false or an empty vector, and out is written after
 * success alone.
 */
#include "codecs/webp_codec.h"

#include "codecs/fmt_reader.h"
#include "codecs/lazy_library.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

namespace huebench {

bool SniffWebp(std::span<const std::uint8_t> data)
{
    // The length test comes first because memcmp reads up to byte 11. Bytes 4 to 7 hold the RIFF
    // size and are not compared.
    return data.size() >= 12 && fmt::StartsWith(data, "RIFF", 4) &&
           std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

namespace {

// The header's inline initialisers (WebPGetFeatures, WebPConfigInit, WebPPictureInit,
// WebPAnimDecoderOptionsInit, WebPAnimDecoderNew) are called here as they are written: the exported
// entry point with the header's ABI version.
// clang-format off
#define HUEBENCH_WEBP_FUNCTIONS(X)                                                                   \
    X(WebPGetFeaturesInternal) X(WebPDecodeBGRAInto) X(WebPConfigInitInternal) X(WebPValidateConfig) \
    X(WebPPictureInitInternal) X(WebPPictureFree) X(WebPPictureImportBGRA) X(WebPPictureImportBGRX)  \
    X(WebPMemoryWriterInit) X(WebPMemoryWriterClear) X(WebPMemoryWrite) X(WebPEncode)
// clang-format on
HUEBENCH_LAZY_LIBRARY(TWebp, HUEBENCH_SONAME_WEBP, HUEBENCH_WEBP_FUNCTIONS)

// clang-format off
#define HUEBENCH_WEBPDEMUX_FUNCTIONS(X)                                                           \
    X(WebPAnimDecoderOptionsInitInternal) X(WebPAnimDecoderNewInternal) X(WebPAnimDecoderGetInfo) \
    X(WebPAnimDecoderGetNext) X(WebPAnimDecoderDelete)
// clang-format on
HUEBENCH_LAZY_LIBRARY(TWebpDemux, HUEBENCH_SONAME_WEBPDEMUX, HUEBENCH_WEBPDEMUX_FUNCTIONS)

// The features the file's header gives, within the pixel budget.
bool ReadFeatures(const TWebp& webp, std::span<const std::uint8_t> data, WebPBitstreamFeatures& features)
{
    // The sides are looked at only after the status is OK. Clamping to 0 keeps a negative int from
    // becoming a huge unsigned number.
    return webp.WebPGetFeaturesInternal(data.data(), data.size(), &features, WEBP_DECODER_ABI_VERSION) ==
               VP8_STATUS_OK &&
           PixelBudgetAllows(std::uint64_t(std::max(features.width, 0)),
                             std::uint64_t(std::max(features.height, 0)));
}

// The first frame of an animation, composed on its canvas as a player shows it.
bool DecodeFirstFrame(std::span<const std::uint8_t> data, TBitmap32& bitmap)
{
    // Fetched here and not in DecodeWebp, so still images decode without the demux library.
    const TWebpDemux* demux = TWebpDemux::Get();
    WebPAnimDecoderOptions options;
    if (!demux || !demux->WebPAnimDecoderOptionsInitInternal(&options, WEBP_DEMUX_ABI_VERSION))
        return false;
    // Straight, not premultiplied, alpha in the same byte order that WebPDecodeBGRAInto gives for
    // still images.
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    // Borrows the caller's bytes, which must stay in place while the decoder lives.
    const WebPData webpData{data.data(), data.size()};
    const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
        demux->WebPAnimDecoderNewInternal(&webpData, &options, WEBP_DEMUX_ABI_VERSION),
        demux->WebPAnimDecoderDelete);
    WebPAnimInfo info;
    // The canvas must match the bitmap exactly, since the copy below takes its byte count from the
    // bitmap and not from the frame.
    if (!decoder || !demux->WebPAnimDecoderGetInfo(decoder.get(), &info) || info.frame_count < 1 ||
        int(info.canvas_width) != bitmap.Width() || int(info.canvas_height) != bitmap.Height())
        return false;
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    // The frame belongs to the decoder and goes away with it, hence the copy before returning. The
    // timestamp is a required output that is not used.
    if (!demux->WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) || !frame)
        return false;
    std::memcpy(bitmap.Bits(), frame, std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) * 4);
    return true;
}

}  // namespace

bool DecodeWebp(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    const TWebp* webp = SniffWebp(data) ? TWebp::Get() : nullptr;
    WebPBitstreamFeatures features;
    if (!webp || !ReadFeatures(*webp, data, features))
        return false;
    TBitmap32 bitmap;
    bitmap.SetSizeUninitialized(features.width, features.height);
    // Rows are packed at 4 bytes a pixel without padding: a width of 100 gives a stride of 400.
    const std::size_t stride = std::size_t(features.width) * 4;
    const std::size_t size = stride * std::size_t(features.height);
    // The plain decode call handles still images, so an animation has to be composed by the
    // demuxer's decoder.
    if (features.has_animation) {
        if (!DecodeFirstFrame(data, bitmap))
            return false;
    } else if (!webp->WebPDecodeBGRAInto(data.data(), data.size(),
                                         reinterpret_cast<std::uint8_t*>(bitmap.Bits()), size, int(stride))) {
        return false;
    }
    out.Bitmap = std::move(bitmap);
    // Taken from the header, so a file that declares alpha counts as having it even if every pixel
    // is opaque.
    out.HasAlpha = features.has_alpha != 0;
    if (progress)
        progress->Report(1.0);
    return true;
}

bool ReadWebpInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    const TWebp* webp = SniffWebp(data) ? TWebp::Get() : nullptr;
    WebPBitstreamFeatures features;
    if (!webp || !ReadFeatures(*webp, data, features))
        return false;
    out = {features.width, features.height, features.has_alpha != 0};
    return true;
}

std::vector<std::uint8_t> EncodeWebp(const TBitmap32& image, bool withAlpha, int quality, bool lossless)
{
    if (image.Empty() || image.Width() > WEBP_MAX_DIMENSION || image.Height() > WEBP_MAX_DIMENSION)
        return {};
    const TWebp* webp = TWebp::Get();
    WebPConfig config;
    // 75 is a starting value: lossy encoding replaces it below, while lossless keeps it, where
    // libwebp reads it as compression effort and not as loss.
    if (!webp || !webp->WebPConfigInitInternal(&config, WEBP_PRESET_DEFAULT, 75.f, WEBP_ENCODER_ABI_VERSION))
        return {};
    config.lossless = lossless ? 1 : 0;
    if (lossless)
        config.exact = 1;  // the colour under transparent pixels too: lossless means every byte
    else
        config.quality = float(std::clamp(quality, 1, 100));
    if (!webp->WebPValidateConfig(&config))
        return {};

    WebPPicture picture;
    if (!webp->WebPPictureInitInternal(&picture, WEBP_ENCODER_ABI_VERSION))
        return {};
    // Keeps the imported pixels as ARGB; going through YUV at import would already lose colour,
    // which lossless cannot allow.
    picture.use_argb = 1;
    picture.width = image.Width();
    picture.height = image.Height();
    // Frees the pixel memory that the import allocates, on each return from here on.
    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owner(&picture, webp->WebPPictureFree);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.Bits());
    const int stride = image.Width() * 4;
    // The BGRX import ignores the fourth byte, so leftover alpha values cannot make the file
    // transparent.
    if (!(withAlpha ? webp->WebPPictureImportBGRA(&picture, bytes, stride)
                    : webp->WebPPictureImportBGRX(&picture, bytes, stride)))
        return {};

    WebPMemoryWriter writer;
    webp->WebPMemoryWriterInit(&writer);
    const std::unique_ptr<WebPMemoryWriter, decltype(&WebPMemoryWriterClear)> written(
        &writer, webp->WebPMemoryWriterClear);
    // WebPEncode hands its output to this function in pieces, and custom_ptr tells it which writer
    // to append to; both must be set before the call.
    picture.writer = webp->WebPMemoryWrite;
    picture.custom_ptr = &writer;
    if (!webp->WebPEncode(&config, &picture))
        return {};
    // Copied out before the written guard frees the writer's buffer.
    return std::vector<std::uint8_t>(writer.mem, writer.mem + writer.size);
}

std::vector<std::uint8_t> EncodeWebpDefault(const TBitmap32& image, bool withAlpha)
{
    return EncodeWebp(image, withAlpha, 90, false);
}

}  // namespace huebench
