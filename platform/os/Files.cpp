#include "platform/os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

struct FdCloser {
    void operator()(const int* fd) const { ::close(*fd); }
};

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::unique_ptr<const int, FdCloser> closer(&fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Sized once from the file but never filled first: the pieces go through a small buffer that
    // stays in the cache. A file that changes meanwhile is still read to its end. The buffer is
    // taken from the heap: on the stack it would fault in sixteen fresh pages of a new process.
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    constexpr size_t kPiece = 65536;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    for (;;) {
        const ssize_t n = ::read(fd, piece.get(), kPiece);
        if (n > 0) {
            out.append(piece.get(), static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool writeFile(const std::string& path, std::string_view contents) noexcept {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f.get()) == contents.size();
    return std::fclose(f.release()) == 0 && ok;
}

}  // namespace os
