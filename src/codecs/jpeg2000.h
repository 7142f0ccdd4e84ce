#pragma once
// JPEG 2000 through OpenJPEG: the JP2 container and raw codestreams, read only.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffJpeg2000(std::span<const std::uint8_t> data);
// Components of more than 8 bits are scaled to 8; subsampled components are repeated.
bool DecodeJpeg2000(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
