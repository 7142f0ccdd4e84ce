#pragma once
// PNG pixels through libpng itself: every libpng message (a cut-off file's "Read Error" among
// them) goes to this reader and nowhere else, so a broken file fails without a word on stderr.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

// Decodes the first image of a PNG datastream to 8-bit ARGB (palette, gray, 16-bit and
// interlaced images included) into out.Width, out.Height and out.Pixels. False on anything it
// cannot read or beyond the pixel budget; out is then unchanged.
bool ReadPngPixels(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
