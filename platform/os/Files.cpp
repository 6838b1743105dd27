#include "platform/os/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/com/Error.h"

namespace os {
namespace {

constexpr int32_t kFileAccessError = 75;  // Path/File access error

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool appendLine(const std::string& path, std::string_view line) noexcept {
    try {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
        FilePtr f(std::fopen(path.c_str(), "ab"));
        if (!f) return false;
        std::string data(line);
        data += "\r\n";
        bool ok = std::fwrite(data.data(), 1, data.size(), f.get()) == data.size();
        // Closing flushes: a full disk shows up here.
        return std::fclose(f.release()) == 0 && ok;
    } catch (...) {
        return false;
    }
}

void appendLineOrThrow(const std::string& path, std::string_view line) {
    if (!appendLine(path, line)) throw com::Error(kFileAccessError, "os", "Path/File access error: " + path);
}

bool deleteFile(const std::string& path) noexcept {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

int64_t fileSize(const std::string& path) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool fileExists(const std::string& path) noexcept { return fileSize(path) >= 0; }

std::optional<std::string> readFile(const std::string& path) {
    std::string data;
    if (!readFileInto(path, data)) return std::nullopt;
    return data;
}

bool readFileInto(const std::string& path, std::string& out) {
    const int64_t expected = fileSize(path);
    if (expected < 0) return false;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    // Sized once from the file; a file that changes meanwhile is still read to its end.
    out.resize(static_cast<size_t>(expected));
    size_t have = std::fread(out.data(), 1, out.size(), f.get());
    out.resize(have);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, n);
    return !std::ferror(f.get());
}

bool writeFile(const std::string& path, std::string_view contents) noexcept {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f.get()) == contents.size();
    return std::fclose(f.release()) == 0 && ok;
}

}  // namespace os
