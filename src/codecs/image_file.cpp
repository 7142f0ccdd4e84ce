#include "codecs/image_file.h"

#include "codecs/gif_writer.h"
#include "codecs/qt_codecs.h"
#include "imaging/file_io.h"

#include <exception>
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
            r |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
        }
        out.Bits()[i] = r;
    }
    return out;
}

}  // namespace

bool LoadImageFromMemory(std::span<const std::uint8_t> data, TLoadedImage& out)
{
    try {
        TImageRecord record;
        const TFormatInfo* format = nullptr;
        if (!DecodeImage(data, record, &format))
            return false;
        TBitmap32 bitmap;
        RecordToBitmap(record, bitmap);
        out.HasAlpha = FormatHasAlpha(record);
        out.Bitmap = std::move(bitmap);
        out.Format = format;
        return true;
    } catch (const std::bad_alloc&) {  // within the pixel budget, but more than the machine has
        return false;
    }
}

bool LoadImageFile(const std::string& fileName, TLoadedImage& out)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const std::exception&) {
        return false;
    }
    return LoadImageFromMemory(bytes, out);
}

std::vector<std::uint8_t> EncodeImage(const TFormatInfo& format, const TBitmap32& image, bool hasAlpha,
                                      const TSaveOptions& options)
{
    if (!format.CanWrite() || image.Empty())
        return {};
    // JPEG and GIF hold no alpha: a transparent image is composed over the background first.
    if (format.Id == TFormatId::Jpeg || format.Id == TFormatId::Gif) {
        const TBitmap32 flat = hasAlpha ? Flatten(image, options.Background) : TBitmap32();
        const TBitmap32& source = hasAlpha ? flat : image;
        return format.Id == TFormatId::Jpeg ? EncodeJpeg(source, options.JpegQuality, options.JpegProgressive)
                                            : EncodeGif(source, options.GifDither);
    }
    return format.Encode(image, hasAlpha);
}

TSaveResult SaveImageAs(const std::string& fileName, const TBitmap32& image, bool hasAlpha,
                        const TSaveOptions& options, std::string* error)
{
    const TFormatInfo* format = FindWriteFormatByFileName(fileName);
    if (!format) {
        if (error)
            *error = "no image format is known for the extension of " + fileName;
        return TSaveResult::UnknownFormat;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeImage(*format, image, hasAlpha, options);
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    if (bytes.empty()) {
        if (error)
            *error = std::string("cannot encode the image as ") + format->Name;
        return TSaveResult::EncodeFailed;
    }
    try {
        WriteFileAtomic(fileName, bytes);
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return TSaveResult::WriteFailed;
    }
    return TSaveResult::Ok;
}

}  // namespace huebench
