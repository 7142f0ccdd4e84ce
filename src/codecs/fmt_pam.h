#pragma once
// PAM (P7, read): BLACKANDWHITE, GRAYSCALE, RGB, each optionally with _ALPHA; maxval up to 65535.
#include <cstdint>
#include <span>

#include "codecs/image_record.h"

namespace huebench {

bool SniffPam(std::span<const std::uint8_t> data);
bool DecodePam(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
