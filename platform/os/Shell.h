#pragma once
// Opening a document with the desktop's default viewer. The program is always started with an
// argument vector, never through a command line, so a file name cannot run anything.

#include <memory>
#include <string>
#include <vector>

namespace os {

class Shell {
  public:
    virtual ~Shell() = default;
    // True when the document was handed to a viewer; false when the file does not exist or
    // no viewer could be started.
    virtual bool open(const std::string& path) = 0;
};

// Starts xdg-open for the file; without xdg-open nothing happens and open() is false.
class DesktopShell : public Shell {
  public:
    bool open(const std::string& path) override;
};

// For tests: records every request and starts nothing. A request for a file that does not
// exist fails, as with the desktop shell, unless failMissingFiles is false.
class RecordingShell : public Shell {
  public:
    bool open(const std::string& path) override;

    bool failMissingFiles = true;
    std::vector<std::string> requested;  // every path asked for, in order
    std::vector<std::string> opened;     // the paths that were opened
};

// The shell the program uses; setShell(nullptr) restores the desktop shell.
Shell& shell();
void setShell(std::shared_ptr<Shell> s);

}  // namespace os
