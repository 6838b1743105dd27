#include "platform/com/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/com/Error.h"

namespace com {
namespace {

constexpr const char* kSource = "os";
constexpr int kMaxLinks = 40;  // as the kernel allows
constexpr size_t kSuffixLength = 8;
constexpr const char* kTemporaryEnd = ".tmp";

[[noreturn]] void fail(const std::string& what) { throw com::Error(com::err::PathFileAccess, kSource, what); }

[[noreturn]] void failErrno(const std::string& what, const std::string& path) {
    fail(what + " " + path + ": " + std::strerror(errno));
}

// The folder part of a path: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes on every exit.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Loops because write may accept fewer bytes than asked; an interrupted call is retried, and any
// other error returns false.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Fresh from the kernel on every call, so forked processes never share a sequence.
std::string uniqueSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    unsigned char bytes[kSuffixLength] = {};
    // When getrandom does not fill all eight bytes, they are taken from the pid and a per-process
    // counter, so successive calls in one process still differ.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 4));
    }
    std::string s(sizeof bytes, ' ');
    // Each byte picks one of the 62 letters and digits by remainder, so every suffix passes the
    // isalnum check in removeLeftovers.
    for (size_t i = 0; i < s.size(); ++i) s[i] = kChars[bytes[i] % (sizeof kChars - 1)];
    return s;
}

std::string temporaryName(const std::string& target) { return target + "." + uniqueSuffix() + kTemporaryEnd; }

// Removes the temporaries of target that writers killed mid-write left behind. Only the holder
// of target's lock calls this: no other writer of target is at work meanwhile.
void removeLeftovers(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
    // Leftover names have an exact length: target "reg.txt" gives prefix "reg.txt." (8), plus 8
    // suffix characters and ".tmp" (4), for 20.
    const size_t length = prefix.size() + kSuffixLength + std::strlen(kTemporaryEnd);
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderOf(target).c_str()), ::closedir);
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        if (name.size() != length || !name.starts_with(prefix) || !name.ends_with(kTemporaryEnd)) continue;
        const auto suffix = name.substr(prefix.size(), kSuffixLength);
        if (!std::all_of(suffix.begin(), suffix.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        struct stat st {};
        // Only regular files are unlinked, checked without following links, so a link or folder
        // that happens to fit the pattern stays.
        if (::fstatat(::dirfd(folder.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
    }
}

}  // namespace

std::string resolveLinks(const std::string& path) {
    std::string current = path;
    // Allows kMaxLinks + 1 hops, so a cycle of links raises instead of looping forever.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        // Stops at the first path that is not a link, including a path that does not exist.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // Sized from the link's recorded length plus one; a reported size of zero falls back to a
        // 256-byte buffer.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) failErrno("Cannot read the link", current);
        target.resize(static_cast<size_t>(n));
        // A relative target is resolved against the link's own folder, e.g. link /a/b pointing to
        // c gives /a/c.
        current = target.starts_with('/') ? target : folderOf(current) + "/" + target;
    }
    fail("Too many symbolic links: " + path);
}

void requireRegularOrMissing(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) fail(path + " is not a regular file");
}

FileLock::FileLock(const std::string& path, int64_t waitMs) {
    const std::string target = resolveLinks(path);
    requireRegularOrMissing(target);
    const std::string lockPath = target + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the lock path itself.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Another user's lock file, or a folder we may only read: the lock still works read-only.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        // For these errors the constructor returns with fd_ at -1 and holds no lock.
        if (errno == EACCES || errno == EROFS || errno == ENOENT) return;
        failErrno("Cannot lock", path);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fail(lockPath + " is not a regular file");
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::milliseconds(5);
    // Non-blocking tries with pauses of 5, 10, 20 and 40 ms, then 50 ms each, until the deadline.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            failErrno("Cannot lock", path);
        }
        if (Clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            fail(path + " is in use by another command; try again later");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // Runs only once the lock is held, so no live writer's temporary can be deleted.
    removeLeftovers(target);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void replaceFileAtomically(const std::string& path, std::string_view contents, unsigned newFileMode) {
    const std::string target = resolveLinks(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) fail(path + " is not a regular file");

    Fd temp;
    std::string tempPath;
    // A name collision (EEXIST) draws a fresh suffix, up to 101 attempts; any other error raises
    // at once.
    for (int attempt = 0; temp.fd < 0; ++attempt) {
        tempPath = temporaryName(target);
        // Owner-only until it carries the old file's permissions; a new file gets newFileMode
        // less the umask straight away.
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         existed ? 0600 : newFileMode);
        if (temp.fd < 0 && (errno != EEXIST || attempt >= 100)) failErrno("Cannot write", path);
    }
    bool ok = true;
    if (existed) {
        // Root saving another user's file leaves it theirs; anyone else may not give a file away
        // (EPERM), and the file becomes the writer's as any rewrite would make it.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            ok = ::fchown(temp.fd, old.st_uid, old.st_gid) == 0 || errno == EPERM;
        // Copies the permission bits, including setuid, setgid and sticky; the file type bits are
        // masked off.
        ok = ok && ::fchmod(temp.fd, old.st_mode & 07777) == 0;
    }
    // The data reaches the disk before the rename, so a crash after the rename cannot expose an
    // empty or partial file.
    ok = ok && writeAll(temp.fd, contents) && ::fsync(temp.fd) == 0;
    const int closed = ::close(temp.fd);
    temp.fd = -1;
    ok = ok && closed == 0 && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        // errno is saved because unlink may overwrite it, so the message reports the step that
        // failed.
        const int error = errno;
        ::unlink(tempPath.c_str());
        errno = error;
        failErrno("Cannot write", path);
    }
    // The rename itself reaches the disk with the folder.
    Fd folder{::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // A folder that cannot be opened skips this sync without raising; the new contents are already
    // in place.
    if (folder.fd >= 0) ::fsync(folder.fd);
}

}  // namespace com
