#include "platform/os/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/os/Files.h"

extern char** environ;

namespace os {
namespace {

std::shared_ptr<Shell>& installed() {
    static std::shared_ptr<Shell> s;
    return s;
}

// xdg-open hands the file to the viewer and ends at once; its exit is collected at the next
// request, without a thread that could outlive the library.
std::vector<pid_t>& pending() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinished() {
    auto& pids = pending();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno != EINTR);
    });
}

}  // namespace

bool DesktopShell::open(const std::string& path) {
    reapFinished();
    if (!fileExists(path)) return false;
    // A path starting with "-" would read as an option.
    std::string arg = (!path.empty() && path.front() == '-') ? "./" + path : path;
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    pending().push_back(pid);
    return true;
}

bool RecordingShell::open(const std::string& path) {
    requested.push_back(path);
    if (failMissingFiles && !fileExists(path)) return false;
    opened.push_back(path);
    return true;
}

Shell& shell() {
    static DesktopShell desktop;
    auto& s = installed();
    return s ? *s : desktop;
}

void setShell(std::shared_ptr<Shell> s) { installed() = std::move(s); }

}  // namespace os
