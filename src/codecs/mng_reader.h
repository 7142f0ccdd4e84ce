#pragma once
// MNG (read): the first frame, from the first PNG or JNG image embedded in the file.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffMng(std::span<const std::uint8_t> data);
bool DecodeMng(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
