// The command-line frame: one command against a project on the simulated device.

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/CommandLineFrame.h"

namespace {

// One command loads the dictionary, builds a whole model and reads a project in a fresh process,
// a few megabytes of small blocks; faulting them in 4 KB at a time costs more than half of its
// time. So the heap grows in one piece marked for 2 MB pages (where the system offers them on
// request), and what is freed stays for the next block. Only whole 2 MB pages of the heap can be
// such pages: the rest of the one the heap started in, before the first boundary, is set aside
// untouched, so that the blocks of the command all come from the whole ones. Without that offer
// nothing changes but the advice.
void prepareHeap() {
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
        if (aside >= 4096 && !std::malloc(aside)) return;
    }
    void* block = std::malloc(kHeap);
    if (!block) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + kHeap) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    std::free(block);
}

}  // namespace

int main(int argc, char** argv) {
    prepareHeap();
    host::CommandLineFrame::Options options;
    options.progressInPlace = isatty(STDERR_FILENO) != 0;
    host::CommandLineFrame frame(std::cin, std::cout, std::cerr, options);
    return frame.run(std::vector<std::string>(argv + 1, argv + argc));
}
