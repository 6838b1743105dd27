// The floor of a one-shot command: a program that loads the DTM library the way the frame does
// (the platform linked in, the library through its entry points) and ends without calling it.
// What a command costs above this is our own.

#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/com/InProcServer.h"

int main() {
    try {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        return com::loadServer((folder / "libQDV730DTM.so").string()) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "qdv_load_floor: " << e.what() << '\n';
        return 1;
    }
}
