#include "platform/os/LibraryFolder.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <optional>

namespace os {
namespace {

std::string& overrideFolder() {
    static std::string f;
    return f;
}

std::string& libraryFileName() {
    static std::string name;
    return name;
}

std::string folderOfFile(std::string_view file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(file.substr(0, slash));
}

// The folder of a loaded object's file name, made absolute: the loader keeps relative names
// as it was given them.
std::string absoluteFolder(std::string file) {
    if (char* real = ::realpath(file.c_str(), nullptr)) {
        file = real;
        std::free(real);
    }
    return folderOfFile(file);
}

std::string loadedDtmFolder() {
    struct Search {
        std::string wanted;
        std::string folder;
    } search{libraryFileName(), {}};
    if (search.wanted.empty()) return {};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto& s = *static_cast<Search*>(data);
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            const size_t slash = name.rfind('/');
            if (slash != std::string_view::npos && name.substr(slash + 1) == s.wanted) {
                s.folder = absoluteFolder(std::string(name));
                return 1;
            }
            return 0;
        },
        &search);
    return search.folder;
}

}  // namespace

std::string folderOfAddress(const void* addr) {
    Dl_info info{};
    if (addr == nullptr || ::dladdr(addr, &info) == 0 || info.dli_fname == nullptr) return {};
    return absoluteFolder(info.dli_fname);
}

std::string libraryFolder() {
    if (!overrideFolder().empty()) return overrideFolder();
    if (const char* env = std::getenv("QDV_LIBRARY_DIR"); env != nullptr && *env != '\0') return env;
    // The library does not move while it is loaded.
    static std::optional<std::string> dtm;
    if (!dtm || dtm->empty()) dtm = loadedDtmFolder();
    if (!dtm->empty()) return *dtm;
    return folderOfAddress(reinterpret_cast<const void*>(&folderOfAddress));
}

void setLibraryFileName(std::string name) { libraryFileName() = std::move(name); }

void setLibraryFolder(std::string path) { overrideFolder() = std::move(path); }

std::string joinLibraryPath(std::string_view folder, std::string_view windowsPath) {
    std::string out(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    std::string rest(windowsPath);
    for (char& c : rest)
        if (c == '\\') c = '/';
    size_t start = rest.find_first_not_of('/');
    if (start == std::string::npos) return out;
    // An unknown folder must not turn the path into one from the root.
    if (!out.empty() && out != "/") out += '/';
    out.append(rest, start);
    return out;
}

std::string libraryPath(std::string_view windowsPath) { return joinLibraryPath(libraryFolder(), windowsPath); }

}  // namespace os
