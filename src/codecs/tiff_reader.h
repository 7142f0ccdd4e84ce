#pragma once
// TIFF through libtiff: the first page, 8/16-bit RGB(A), gray, palette, CMYK and whatever else
// libtiff's RGBA interface turns into colour, upright by the Orientation tag.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>

namespace huebench {

// "II*\0" or "MM\0*" (and BigTIFF's "II+\0", "MM\0+").
bool SniffTiff(std::span<const std::uint8_t> data);
bool DecodeTiff(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
// Size (as it opens) and transparency from the header.
bool ReadTiffInfo(std::span<const std::uint8_t> data, TImageInfo& out);

}  // namespace huebench
