#pragma once
// WebP through libwebp: lossy with a quality or lossless, with alpha; of an animation the first frame.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

// "RIFF" size "WEBP".
bool SniffWebp(std::span<const std::uint8_t> data);
bool DecodeWebp(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
// Size (as it opens) and transparency from the header.
bool ReadWebpInfo(std::span<const std::uint8_t> data, TImageInfo& out);
// Lossless keeps every pixel exactly, also the colour of fully transparent ones. Without alpha the
// alpha bytes are ignored and the file carries none. Empty when libwebp refuses (e.g. a side
// above 16383 pixels).
std::vector<std::uint8_t> EncodeWebp(const TBitmap32& image, bool withAlpha, int quality, bool lossless);
std::vector<std::uint8_t> EncodeWebpDefault(const TBitmap32& image, bool withAlpha);

}  // namespace huebench
