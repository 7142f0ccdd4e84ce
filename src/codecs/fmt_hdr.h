#pragma once
// Radiance HDR (read): RGBE pixels, flat, old-style RLE or new-style per-channel RLE; rows top-down
// ("-Y") or bottom-up ("+Y"), columns either way. Floats map to 8 bits as
// fmt::MapFloatTo8 (fmt_reader.h) says.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffHdr(std::span<const std::uint8_t> data);
bool DecodeHdr(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
