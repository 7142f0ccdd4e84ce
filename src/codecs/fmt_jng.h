#pragma once
// JNG (read): the JPEG image of the JDAT chunks (8-bit; the 8-bit part of a 20-bit file) decoded
// by Qt, plus the optional alpha channel, either PNG-style (zlib IDAT, PNG row filters, 1 to 16
// bits) or a grayscale JPEG in JDAA chunks.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffJng(std::span<const std::uint8_t> data);
bool DecodeJng(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
