#pragma once
// The command-line frame: one command against the project's DTM instance per run.
//
//   qdv730-frame [--project FILE] [--device IMAGE] [--bus-log FILE] [--user LEVEL] [--lang LCID]
//                COMMAND [ARGS]
//
// Documents go to the output stream; questions of the instance, the transfer progress line and
// every error go to the error stream, so the output can be piped. An error is one line.
// Exit status: 0 done, 1 the DTM refused the request (or the project, the device image or a
// file could not be used), 2 bad usage.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/InProcServer.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/Scheduler.h"

namespace host {

class SimulatedDevice;

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// The system tag of the one instance a project of this frame holds.
inline constexpr const char* kProjectSystemTag = "QDV730";
// The functions whose pages make up the device's documentation, in the order they are merged.
inline constexpr int32_t kDocumentedFunctions[] = {10, 20, 31, 32, 33, 34, 40, 50, 60, 65, 70};
// Environment variables that hand the simulated device its service code and supervisor
// password; without them the device accepts neither.
inline constexpr const char* kServiceCodeVariable = "QDV_SIM_SERVICE_CODE";
inline constexpr const char* kSupervisorPasswordVariable = "QDV_SIM_SUPERVISOR_PASSWORD";

class CommandLineFrame {
  public:
    struct Options {
        std::string libraryPath;                               // "" takes the DTM library from the library folder
        const com::ServerEntryPoints* linkedServer = nullptr;  // see FrameApplication::Options
        std::string registryFile;                              // "" takes the registry's default
        // Answers the instance's messages; nullptr asks on the terminal (input and error stream).
        std::shared_ptr<PXKRT02::IPrompt> prompt;
        // The event loop; nullptr runs one of its own on the real clock.
        ui::Scheduler* loop = nullptr;
        // Reads an environment variable; empty takes the process environment.
        std::function<std::optional<std::string>(const std::string& name)> environment;
        // The progress line updates in place (a terminal); else it grows in quarter steps, so
        // a log holds one short line.
        bool progressInPlace = true;
        // Called with the simulated device before the command uses it (faults for a test).
        std::function<void(SimulatedDevice&)> prepareDevice;
    };

    CommandLineFrame(std::istream& in, std::ostream& out, std::ostream& err);
    CommandLineFrame(std::istream& in, std::ostream& out, std::ostream& err, Options options);

    // args without the program name; returns the exit status. Never raises.
    int run(const std::vector<std::string>& args);

    static std::string usage();
    // Each command with its arguments as the usage text gives it ("set PATH FILE").
    static std::vector<std::string> commandSynopses();

  private:
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    Options options_;
};

}  // namespace host
