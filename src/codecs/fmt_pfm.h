#pragma once
// PFM (read): "PF" color and "Pf" grayscale float images; the scale's sign gives the byte order
// (negative: little-endian), rows run bottom to top. Floats map to 8 bits as MapFloatTo8 says.
#include <cstdint>
#include <span>

#include "codecs/image_record.h"

namespace huebench {

bool SniffPfm(std::span<const std::uint8_t> data);
bool DecodePfm(std::span<const std::uint8_t> data, TImageRecord& out);

// Float sample to 8 bits, shared with the HDR reader: clamped to 0..1, times 255, rounded half to
// even; NaN gives 0. Linear on purpose: 8-bit data stored as v/255 (what converters write) comes
// back exactly, and no tone curve is invented for data whose transfer the file does not state.
std::uint8_t MapFloatTo8(float v);

}  // namespace huebench
