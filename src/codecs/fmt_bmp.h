#pragma once
// Windows BMP and packed DIB files, through the imaging library's reader and writer.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"
#include "imaging/file_io.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

// A "BM" file header, or an info header of a known size (a .dib without the file header).
bool SniffBmp(std::span<const std::uint8_t> data);
bool DecodeBmp(std::span<const std::uint8_t> data, TImageRecord& out);
// 24-bit bottom-up, or 32-bit with an alpha mask (V5 header) when withAlpha.
std::vector<std::uint8_t> EncodeBmp(const TBitmap32& image, bool withAlpha);
// Whether EncodeBmp can write the image (not empty, within the pixel budget and the format's sizes).
bool BmpEncodable(const TBitmap32& image);
// EncodeBmp's file handed to sink piece by piece, for an image BmpEncodable accepts.
void StreamBmp(const TBitmap32& image, bool withAlpha, const TByteSink& sink);

}  // namespace huebench
