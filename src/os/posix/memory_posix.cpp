#include "os/memory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace huebench {

void* AllocateAligned(std::size_t bytes, std::size_t alignment)
{
    // From malloc, not mmap: freed blocks are reused by the next image of that size, and memory
    // checkers still see the buffer as unset until it is written.
    return std::aligned_alloc(alignment, bytes);
}

void FreeAligned(void* p) noexcept
{
    std::free(p);
}

void AdviseHugePages([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(MADV_HUGEPAGE)
    if (p != nullptr)
        ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace huebench
