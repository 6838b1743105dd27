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
// a few megabytes of small blocks; faulting them in 4 KB at a time costs a third of its time. So
// the heap grows in one piece marked for 2 MB pages (where the system offers them on request),
// and what is freed stays for the next block. Without that offer nothing changes but the advice.
void prepareHeap() {
    constexpr size_t kHugePage = size_t{2} << 20;
    constexpr size_t kHeap = size_t{32} << 20;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kHeap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeap));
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
