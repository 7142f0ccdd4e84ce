#pragma once
// The BMP format's numbers that its reader and writer share.
#include <cstddef>
#include <cstdint>

namespace huebench {

// Compression codes of the info header.
inline constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4,
                               kBiPng = 5, kBiAlphaBitfields = 6;
inline constexpr std::size_t kBmpFileHeaderSize = 14;

}  // namespace huebench
