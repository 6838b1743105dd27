#include "host/ProcessHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace host {

void prepareProcessHeap() {
    constexpr size_t kHugePage = size_t{2} << 20;
    constexpr size_t kHeap = size_t{32} << 20;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kHeap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeap));
    // The free space at the heap's top ends at the break; a block of it up to the next boundary
    // stays allocated and untouched (its pages are never faulted in).
    const auto brk = reinterpret_cast<uintptr_t>(sbrk(0));
    const size_t top = mallinfo2().keepcost;
    constexpr size_t kHeader = 2 * sizeof(size_t);
    if (brk != static_cast<uintptr_t>(-1) && top < brk) {
        const uintptr_t topStart = brk - top;
        const uintptr_t boundary = (topStart + 2 * kHeader + kHugePage - 1) & ~(kHugePage - 1);
        const size_t aside = boundary - topStart - 2 * kHeader;
        static void* const kAside = aside >= 4096 ? std::malloc(aside) : nullptr;  // kept for good
        if (aside >= 4096 && !kAside) return;
    }
    void* block = std::malloc(kHeap);
    if (!block) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + kHeap) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    std::free(block);
}

}  // namespace host
