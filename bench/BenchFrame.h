#pragma once
// What every benchmark stands on: a frame that has loaded the DTM library from the out folder,
// a scratch folder for its registry and project, a virtual-clock loop (the bus's answer time
// never counts) and a simulated device that answers without delay.

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/FrameDocuments.h"
#include "host/PromptScript.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/IDtm.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/Scheduler.h"

namespace bench {

// CPU milliseconds of a clock: CLOCK_PROCESS_CPUTIME_ID or CLOCK_THREAD_CPUTIME_ID.
inline double cpuMs(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frame's communication, counting the transactions it is asked for.
class CountingCommunication : public host::FrameCommunication {
  public:
    using host::FrameCommunication::FrameCommunication;
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override {
        ++transactions;
        return host::FrameCommunication::TransactionRequest(invokeId, request);
    }
    int64_t transactions = 0;
};

class BenchFrame {
  public:
    BenchFrame();
    ~BenchFrame();
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    host::FrameApplication& frame() { return *frame_; }
    ui::Scheduler& loop() { return loop_; }
    host::PromptScript& prompt() { return *prompt_; }
    const std::shared_ptr<host::SimulatedDevice>& device() const { return device_; }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // The device type of the DTM's own information, as a frame hands it to InitNew.
    const std::string& deviceType();
    // A new instance (creation, Environment, InitNew) under systemTag; raises when refused.
    std::shared_ptr<FDT::IDtm> newInstance(const std::string& systemTag);
    // A new instance whose user may write, connected to the simulated device.
    std::shared_ptr<FDT::IDtm> connectedInstance(const std::string& systemTag);
    const std::shared_ptr<CountingCommunication>& bus() const { return bus_; }

  private:
    std::filesystem::path folder_;
    ui::Scheduler loop_{ui::Scheduler::ClockKind::Virtual};
    ui::Scheduler::Install install_{loop_};
    std::shared_ptr<host::PromptScript> prompt_ = std::make_shared<host::PromptScript>();
    std::shared_ptr<host::SimulatedDevice> device_ = std::make_shared<host::SimulatedDevice>();
    std::shared_ptr<CountingCommunication> bus_;
    std::shared_ptr<host::FrameApplication> frame_;
    std::string deviceType_;
};

// The instance's runtime context.
PXKRT02::IDTMContextPtr contextOf(const std::shared_ptr<FDT::IDtm>& dtm);
// Number of data elements of the instance's model.
int64_t elementCount(const std::shared_ptr<FDT::IDtm>& dtm);
// A function call document for a GUI function id.
using host::functionCall;

// Memory of this process, in bytes.
struct ProcessMemory {
    size_t allocated = 0;  // in use through malloc (arena and mapped blocks)
    size_t resident = 0;   // resident set
    static ProcessMemory now();
};

}  // namespace bench
