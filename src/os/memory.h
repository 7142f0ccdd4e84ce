#pragma once
// Aligned blocks for large pixel buffers.
#include <cstddef>

namespace huebench {

// A block of at least `bytes` (a multiple of alignment) aligned to `alignment` (a power of two);
// null when it cannot be had. Free with FreeAligned only.
void* AllocateAligned(std::size_t bytes, std::size_t alignment);
void FreeAligned(void* p) noexcept;

// Asks the system to back the block with huge pages where it can (transparent huge pages on
// Linux); only advice, never a failure.
void AdviseHugePages(void* p, std::size_t bytes) noexcept;

}  // namespace huebench
