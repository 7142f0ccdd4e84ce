#pragma once
// DirectDraw Surface (read): the first surface's top mip level, uncompressed (RGB, RGBA,
// luminance, alpha by bit masks, 8 to 32 bits a pixel) or block-compressed BC1/BC2/BC3
// (DXT1/3/5), also behind the DX10 extension header.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffDds(std::span<const std::uint8_t> data);
bool DecodeDds(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
