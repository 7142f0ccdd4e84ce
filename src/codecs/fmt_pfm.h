#pragma once
// PFM (read): "PF" color and "Pf" grayscale float images; the scale's sign gives the byte order
// (negative: little-endian), rows run bottom to top. Floats map to 8 bits as fmt::MapFloatTo8
// (fmt_reader.h) says.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffPfm(std::span<const std::uint8_t> data);
bool DecodePfm(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
