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

// A descriptor of the regular file at path, -1 for anything else. A pipe or a device is never
// waited for: the open does not block, and what it opened is looked at before it is used.
int openRegular(const std::string& path, int flags) noexcept {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool appendText(const std::string& path, std::string_view text) noexcept {
    const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) return false;
    const std::unique_ptr<const int, FdCloser> closer(&fd);
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool appendLine(const std::string& path, std::string_view line) noexcept {
    try {
        std::string data(line);
        data += "\r\n";
        return appendText(path, data);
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
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return false;
    const std::unique_ptr<const int, FdCloser> closer(&fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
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
