#include "os/memory.h"

#include <malloc.h>

namespace huebench {

void* AllocateAligned(std::size_t bytes, std::size_t alignment)
{
    return ::_aligned_malloc(bytes, alignment);
}

void FreeAligned(void* p) noexcept
{
    ::_aligned_free(p);
}

// Windows gives large pages only to accounts with the "lock pages in memory" right, and only as
// locked memory; ordinary pages it is.
void AdviseHugePages(void*, std::size_t) noexcept {}

}  // namespace huebench
