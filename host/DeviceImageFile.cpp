/*
 * Replaces a device image file by writing the image's text to a fresh temporary file in the
 * target's folder, syncing it and renaming it over the target. An existing path is first resolved
 * through links and must be a regular file, whose permission bits the new file takes; a new file
 * gets 0644.
 */
#include "host/DeviceImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/com/Error.h"

namespace host {

namespace {

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why) {
    throw com::Error(com::err::PathFileAccess, "DeviceImage", "Cannot write the device image \"" + path + "\": " + why);
}

}  // namespace

void replaceDeviceImageFile(const DeviceImage& image, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = path;
    mode_t mode = 0644;
    // symlink_status also sees a link whose target is gone, which canonical then rejects.
    if (fs::exists(fs::symlink_status(target, ec)) || fs::exists(target, ec)) {
        target = fs::canonical(target, ec);  // a link is followed
        if (ec) cannotWrite(path, "the link leads nowhere");
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) cannotWrite(path, "not a regular file");
        mode = st.st_mode & 07777;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / (target.filename().string() + ".XXXXXX")).string();
    // The temporary file sits in the target's folder, so the rename never crosses filesystems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) cannotWrite(path, "no temporary file");
    const std::string text = image.toText();
    bool ok = ::fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close is evaluated first, so the descriptor is closed even after a failed write or sync.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        cannotWrite(path, "writing failed");
    }
}

}  // namespace host
