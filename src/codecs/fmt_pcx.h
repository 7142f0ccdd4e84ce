#pragma once
// PCX (read): 1-bit mono, 1-bit multi-plane (EGA), 2/4/8-bit palette, 24/32-bit planar color;
// RLE or uncompressed.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffPcx(std::span<const std::uint8_t> data);
bool DecodePcx(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
