#pragma once
// The one limit on image size for the whole program: every decoder, the clipboard reader and the
// editing commands refuse an image above it before they take its pixel memory (1 GiB at 4 bytes a
// pixel).
#include <cstdint>

namespace huebench {

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 28;
#else
// Fuzzing builds: pictures of up to 16 MiB, so that a header announcing a huge picture costs
// milliseconds, not seconds, and the fuzzer keeps its pace. Widths and heights keep their limits.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 22;
#endif

// True when width x height pixels may be allocated.
inline bool PixelBudgetAllows(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= (1u << 30) && height <= (1u << 30) &&
           width * height <= kMaxImagePixels;
}

}  // namespace huebench
