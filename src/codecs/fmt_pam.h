#pragma once
// PAM (P7, read): BLACKANDWHITE, GRAYSCALE, RGB, each optionally with _ALPHA; maxval up to 65535.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffPam(std::span<const std::uint8_t> data);
bool DecodePam(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
