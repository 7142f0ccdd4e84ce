/*
 * Loads, inspects and saves image files on top of the individual codecs, turning file errors and
 * memory shortage into plain results. Loading maps the file and passes its bytes to the in-memory
 * loader, which learns the format from the decode itself. Saving picks the format by extension,
 * encodes, and writes the file only when encoding gave bytes; BMP is the exception, streamed to
 * the file as it is made.
 */
#include "codecs/image_file.h"

#include "codecs/avif_codec.h"
#include "codecs/fmt_bmp.h"
#include "codecs/gif_writer.h"
#include "codecs/library_codecs.h"
#include "codecs/webp_codec.h"
#include "imaging/file_io.h"

#include <exception>
#include <functional>
#include <new>

namespace huebench {

namespace {

// The image composed over an opaque background (alpha blending, rounded).
TBitmap32 Flatten(const TBitmap32& image, TColor32 background)
{
    TBitmap32 out(image.Width(), image.Height());
    const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = image.Bits()[i];
        const std::uint32_t a = c >> 24;
        TColor32 r = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const std::uint32_t fg = (c >> shift) & 0xFF, bg = (background >> shift) & 0xFF;
            // Adding 127 rounds the division by 255 to nearest: fg 200 at alpha 128 over bg 255
            // gives (25600 + 32385 + 127) / 255 = 227. Alpha 255 keeps fg and alpha 0 gives bg.
            // The background's own alpha is ignored.
            r |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
        }
        out.Bits()[i] = r;
    }
    return out;
}

// A file written while it is encoded; the encoder's memory running out is an encoding failure.
TSaveResult SaveStreamed(const std::string& fileName, const TFormatInfo& format, std::string* error,
                         const std::function<void(const TByteSink&)>& stream)
{
    // bad_alloc is caught ahead of its base std::exception and falls through to the encoding
    // failure below; any other standard exception counts as a failed write.
    try {
        WriteFileAtomic(fileName, stream);
        return TSaveResult::Ok;
    } catch (const std::bad_alloc&) {
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return TSaveResult::WriteFailed;
    }
    if (error)
        *error = std::string("cannot encode the image as ") + format.Name;
    return TSaveResult::EncodeFailed;
}

}  // namespace

bool LoadImageFromMemory(std::span<const std::uint8_t> data, TLoadedImage& out, TProgress* progress)
{
    try {
        // Decoding goes into a local, so out keeps its old contents unless the decode succeeds.
        TDecodedBitmap decoded;
        const TFormatInfo* format = nullptr;
        if (!DecodeImageBitmap(data, decoded, &format, progress))
            return false;
        out.Bitmap = std::move(decoded.Bitmap);
        out.HasAlpha = decoded.HasAlpha;
        out.Format = format;
        return true;
    } catch (const std::bad_alloc&) {  // within the pixel budget, but more than the machine has
        return false;
    }
}

bool LoadImageFile(const std::string& fileName, TLoadedImage& out, TProgress* progress)
{
    try {
        // The mapping lives until the return, so the bytes stay readable for the whole decode.
        const TMappedFile file(fileName);
        return LoadImageFromMemory(file.Bytes(), out, progress);
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadImageFileInfo(const std::string& fileName, TFileInfo& out)
{
    try {
        const TMappedFile file(fileName);
        // A local takes the result so that out is untouched on failure.
        TFileInfo info;
        if (!ReadImageInfo(file.Bytes(), info.Image, &info.Format, &info.HeaderOnly))
            return false;
        out = info;
        return true;
    } catch (const std::exception&) {  // unreadable, or a decode that ran out of memory
        return false;
    }
}

std::vector<std::uint8_t> EncodeImage(const TFormatInfo& format, const TBitmap32& image, bool hasAlpha,
                                      const TSaveOptions& options, TProgress* progress)
{
    if (!format.CanWrite() || image.Empty())
        return {};
    // JPEG and GIF hold no alpha: a transparent image is composed over the background first.
    if (format.Id == TFormatId::Jpeg || format.Id == TFormatId::Gif) {
        // An opaque image is used in place; only a transparent one pays for a flattened copy.
        const TBitmap32 flat = hasAlpha ? Flatten(image, options.Background) : TBitmap32();
        const TBitmap32& source = hasAlpha ? flat : image;
        return format.Id == TFormatId::Jpeg
                   ? EncodeJpeg(source, options.JpegQuality, options.JpegProgressive, progress)
                   : EncodeGif(source, options.GifDither);
    }
    if (format.Id == TFormatId::Png)
        return EncodePng(image, hasAlpha, kPngDefaultLevel, progress);
    if (format.Id == TFormatId::Webp)
        return EncodeWebp(image, hasAlpha, options.WebpQuality, options.WebpLossless);
    if (format.Id == TFormatId::Avif)
        return EncodeAvif(image, hasAlpha, options.AvifQuality);
    // The branches above pass options or progress, which this two-argument call cannot carry.
    return format.Encode(image, hasAlpha);
}

TSaveResult SaveImageAs(const std::string& fileName, const TBitmap32& image, bool hasAlpha,
                        const TSaveOptions& options, std::string* error, TProgress* progress)
{
    const TFormatInfo* format = FindWriteFormatByFileName(fileName);
    if (!format) {
        if (error)
            *error = "no image format is known for the extension of " + fileName;
        return TSaveResult::UnknownFormat;
    }
    // BMP, uncompressed and as large as the picture, is written while it is made.
    if (format->Id == TFormatId::Bmp && BmpEncodable(image))
        return SaveStreamed(fileName, *format, error,
                            [&](const TByteSink& sink) { StreamBmp(image, hasAlpha, sink); });
    // A BMP that BmpEncodable turns down also comes here.
    std::vector<std::uint8_t> bytes;
    try {
        // The whole file is encoded before anything is written, and running out of memory is
        // reported like an empty result.
        bytes = EncodeImage(*format, image, hasAlpha, options, progress);
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    if (bytes.empty()) {
        if (error)
            *error = std::string("cannot encode the image as ") + format->Name;
        return TSaveResult::EncodeFailed;
    }
    try {
        // An exception here means the file could not be written, since the bytes are already
        // complete.
        WriteFileAtomic(fileName, bytes);
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return TSaveResult::WriteFailed;
    }
    return TSaveResult::Ok;
}

}  // namespace huebench
