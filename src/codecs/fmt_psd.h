#pragma once
// Photoshop PSD/PDD. Read: the merged (composite) image, 1, 8 or 16 bits; bitmap, grayscale,
// duotone (as gray), indexed, RGB and CMYK; raw or PackBits. The first extra channel is the alpha
// when the layer section says so (negative layer count); the merged colors of such a file are
// stored composed over white and are read back to straight colors; a document that is a single
// plain layer covering the canvas is read from that layer instead, exactly.
// Write: 8-bit RGB, or RGBA with one layer holding the exact pixels, a negative layer count and
// the merged image composed over white, so that readers of the merged image and readers of layers
// both see the transparency (merged-image readers get semi-transparent colors back within the
// rounding of that composition: exact when opaque, within a step or two down to half alpha; our
// own reader takes the layer and is exact).
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

bool SniffPsd(std::span<const std::uint8_t> data);
bool DecodePsd(std::span<const std::uint8_t> data, TImageRecord& out);
std::vector<std::uint8_t> EncodePsd(const TBitmap32& bitmap, bool withAlpha);

}  // namespace huebench
