#pragma once
// GIF writing through giflib. An image of 256 colours or fewer keeps them exactly; a richer one
// is reduced by median cut, optionally with Floyd-Steinberg dithering. Alpha is not written:
// callers compose transparent images over a background first.
#include "codecs/image_record.h"

#include <cstdint>
#include <vector>

namespace huebench {

// The image's colours (alpha ignored) when there are at most 256; false otherwise.
bool ExactPalette(const TBitmap32& image, std::vector<TColor32>& palette, std::vector<std::uint8_t>& indexes);
// A 256-entry median-cut palette and each pixel's index into it.
void QuantizeImage(const TBitmap32& image, bool dither, std::vector<TColor32>& palette,
                   std::vector<std::uint8_t>& indexes);

std::vector<std::uint8_t> EncodeGif(const TBitmap32& image, bool dither);
std::vector<std::uint8_t> EncodeGifDefault(const TBitmap32& image, bool withAlpha);

}  // namespace huebench
