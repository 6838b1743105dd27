#pragma once
// Files that several commands may write at once, and that must survive a crash mid-write.
//
// A writer holds the file's FileLock from its read to its write, so commands take turns instead
// of losing each other's changes. replaceFileAtomically puts new contents in place whole: a
// crash leaves the old file or the new one, never a mixture, and never a leftover that blocks
// the next write. Both follow a symbolic link at a path the user named to the file it names, and
// refuse a path that names anything but a regular file (a device, a pipe, a folder).
//
// Errors are com::Error 75 (Path/File access error) with a one-line description.
//
// It lives in the com library because the class registry's file is one of them; it needs
// nothing but the C library.

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

// Who picked the file's name. A file the system names itself is never reached through a
// symbolic link: a link at its path is replaced by the file, its target left alone, and the
// file is owner-only whatever an older file's mode was.
enum class NamedBy { User, System };

// The file a write to path lands on: path itself, or the end of its chain of symbolic links
// (which need not exist yet). Raises when the chain does not end.
std::string resolveLinks(const std::string& path);

// Raises "<path> is not a regular file" when path, links followed, exists and is not a regular
// file. A missing file passes.
void requireRegularOrMissing(const std::string& path);

// The exclusive lock of one file, across processes, kept until destruction. It lives on the
// lock file "<file>.lock" beside the file (links followed), so it also guards a file that does
// not exist yet and outlives the renames of replaceFileAtomically. Taking it removes the
// temporaries that writers killed mid-write left beside the file, so every writer of a file
// that is locked anywhere takes its lock. Locks are not nested: one holder per file and
// process. In a folder where no lock file can be made nothing is locked (a write there fails
// anyway).
class FileLock {
  public:
    static constexpr int64_t kDefaultWaitMs = 5000;

    // Waits up to waitMs for the lock; raises "<path> is in use by another command" when the
    // wait ends, and refuses a path that is not a regular file.
    explicit FileLock(const std::string& path, int64_t waitMs = kDefaultWaitMs, NamedBy namedBy = NamedBy::User);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

// Replaces the file at path (its link target, when path is a link) with contents: a temporary
// file with a unique name, created exclusively beside it without following a link, takes the
// old file's permissions (newFileMode, less the umask, for a file that did not exist), is
// flushed to disk and renamed over the old one. Raises when any step fails; the old file then
// stays as it was. A file NamedBy::System replaces path itself and takes newFileMode's owner
// bits (less the umask), never the old file's permissions.
void replaceFileAtomically(const std::string& path, std::string_view contents, unsigned newFileMode = 0666,
                           NamedBy namedBy = NamedBy::User);

}  // namespace com
