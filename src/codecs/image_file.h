#pragma once
// Loading and saving image files as the editor does, without any dialog.
#include "codecs/formats.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>
#include <string>

namespace huebench {

// The one message of every failed load.
inline constexpr const char* kCannotOpenImage = "Cannot open image.";

struct TLoadedImage {
    TBitmap32 Bitmap;
    bool HasAlpha = false;
    const TFormatInfo* Format = nullptr;
};

// Loads the first image of a file, format by content, reading the file through a memory map.
// False (and nothing changed in out) when the file cannot be read or decoded, or progress asked to
// stop; the caller shows kCannotOpenImage.
bool LoadImageFile(const std::string& fileName, TLoadedImage& out, TProgress* progress = nullptr);
// The same from bytes in memory (embedded pictures, clipboard data).
bool LoadImageFromMemory(std::span<const std::uint8_t> data, TLoadedImage& out,
                         TProgress* progress = nullptr);

struct TFileInfo {
    const TFormatInfo* Format = nullptr;
    TImageInfo Image;
    bool HeaderOnly = false;  // told by the header, no pixel decoded
};
// Format, size and transparency of a file's first image, from its header where the format allows.
bool ReadImageFileInfo(const std::string& fileName, TFileInfo& out);

struct TSaveOptions {
    int JpegQuality = 90;  // 1..100
    bool JpegProgressive = false;
    int WebpQuality = 90;  // 1..100, lossy WebP
    bool WebpLossless = false;
    int AvifQuality = 70;  // 1..100
    TColor32 Background = 0xFFFFFFFF;  // what a transparent image is composed over for JPEG and GIF
    bool GifDither = true;             // Floyd-Steinberg when more than 256 colors must be reduced
};

enum class TSaveResult { Ok, UnknownFormat, EncodeFailed, WriteFailed };

// Saves by the file name's extension: 32-bit data when hasAlpha (JPEG and GIF: composed over the
// background), 24-bit otherwise. Writes a temporary file beside the target and renames it, so a
// failure never touches an existing file. error gets a readable reason on failure.
TSaveResult SaveImageAs(const std::string& fileName, const TBitmap32& image, bool hasAlpha,
                        const TSaveOptions& options, std::string* error = nullptr,
                        TProgress* progress = nullptr);

// The bytes SaveImageAs would write (no file involved); empty when the format cannot encode it.
std::vector<std::uint8_t> EncodeImage(const TFormatInfo& format, const TBitmap32& image, bool hasAlpha,
                                      const TSaveOptions& options, TProgress* progress = nullptr);

}  // namespace huebench
