#pragma once
// Truevision TGA: read (raw and RLE; color-mapped, true-color 15/16/24/32-bit, grayscale; either
// origin) and write (24-bit opaque or 32-bit with alpha, top-left origin, uncompressed).
// TGA has no magic number: SniffTga only accepts a header whose every field is sane, and a
// registry should try it after all formats that do have one.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

bool SniffTga(std::span<const std::uint8_t> data);
bool DecodeTga(std::span<const std::uint8_t> data, TImageRecord& out);
std::vector<std::uint8_t> EncodeTga(const TBitmap32& bitmap, bool withAlpha);

}  // namespace huebench
