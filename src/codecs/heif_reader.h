#pragma once
// HEIC/HEIF photos through libheif: the primary image, upright by the file's own rotation,
// mirroring and crop, high bit depths reduced to 8 bits.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>

namespace huebench {

// An ISO media file whose "ftyp" names a HEIF brand (heic, heix, mif1, ...) and no AVIF one.
bool SniffHeif(std::span<const std::uint8_t> data);
bool DecodeHeif(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
// Size (as it opens) and transparency from the header.
bool ReadHeifInfo(std::span<const std::uint8_t> data, TImageInfo& out);

}  // namespace huebench
