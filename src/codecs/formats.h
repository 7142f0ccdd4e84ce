#pragma once
// The format registry: every format the program reads or writes, in the order the open dialog
// lists them. Reading picks the format by content, writing by the file name's extension.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace huebench {

enum class TFormatId {
    Bmp,
    Jpeg,
    Png,
    Mng,
    Jng,
    Gif,
    Dds,
    Tga,
    Pbm,
    Pgm,
    Ppm,
    Pam,
    Pfm,
    Hdr,
    Jpeg2000,
    Psd,
    Pcx,
    Xpm,
    Webp,
    Avif,
    Tiff,
    Heif,
};

struct TFormatInfo {
    TFormatId Id;
    const char* Name;                // as shown in the file dialogs
    std::vector<const char*> Masks;  // "*.bmp", ...
    TSniffFn Sniff = nullptr;
    TDecodeFn Decode = nullptr;  // null: cannot read
    TEncodeFn Encode = nullptr;  // null: cannot write
    // Straight into the bitmap (preferred over Decode when present); the header alone.
    TDecodeBitmapFn DecodeBitmap = nullptr;
    TReadInfoFn ReadInfo = nullptr;
    bool CanRead() const { return Decode != nullptr || DecodeBitmap != nullptr; }
    bool CanWrite() const { return Encode != nullptr; }
};

// All formats in dialog order.
const std::vector<TFormatInfo>& ImageFormats();
const TFormatInfo& FormatInfo(TFormatId id);

// The readable format whose signature the data carries, or null. Formats without a signature
// (TGA) are tried last.
const TFormatInfo* FindFormatByContent(std::span<const std::uint8_t> data);
// The writable format for a file name's extension (any letter case), or null.
const TFormatInfo* FindWriteFormatByFileName(std::string_view fileName);

// "All Images (...)|...|Windows Bitmap Image (*.bmp;*.dib)|*.bmp;*.dib|..." over every readable format.
// allImages names the first entry (the program's text, which a translation may replace).
std::string OpenDialogFilter(std::string_view allImages = "All Images");
// The save filter: BMP, JPEG, PNG, GIF, TGA, PSD, then WebP and AVIF (appended, so the remembered
// index of the first six keeps its meaning).
const std::string& SaveDialogFilter();
// 1-based index of the save filter entry that lists ext (".png", any case), or 0.
int FindSaveFilterIndex(std::string_view ext);

// Whether a decoded image carries transparency: true for any format with an alpha channel
// (whatever the pixels), for a palette with an entry below full opacity; else false.
bool FormatHasAlpha(const TImageRecord& record);

// Decodes data by content. On success the record holds the first image; format (if given) names it.
// A format that decodes straight into a bitmap hands over 32-bit data (Rgba or Rgb).
bool DecodeImage(std::span<const std::uint8_t> data, TImageRecord& record,
                 const TFormatInfo** format = nullptr);

// Decodes data by content into its final bitmap: straight through the format's own decoder where
// it has one, else through the record. format (if given) names the format.
bool DecodeImageBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out,
                       const TFormatInfo** format = nullptr, TProgress* progress = nullptr);

// The size and transparency of the first image by content, from the header where the format's
// header tells them, else by decoding. headerOnly (if given) says which.
bool ReadImageInfo(std::span<const std::uint8_t> data, TImageInfo& out, const TFormatInfo** format = nullptr,
                   bool* headerOnly = nullptr);

// The record as 32-bit ARGB bitmap (palette and RGB images come with alpha 255, as decoded).
void RecordToBitmap(const TImageRecord& record, TBitmap32& bitmap);
// 24-bit data of an opaque image: per pixel blue, green, red, rows from the top without gaps.
std::vector<std::uint8_t> BitmapToBgr24(const TBitmap32& bitmap);

}  // namespace huebench
