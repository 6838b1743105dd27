#include "bench/BenchFrame.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"
#include "platform/fdt/IDtmInformation.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace bench {

BenchFrame::BenchFrame() {
    folder_ = std::filesystem::temp_directory_path() / ("qdv-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    host::FrameApplication::Options options;
    options.libraryPath = os::libraryFolder() + "/" + std::string(host::kDtmLibraryFile);
    options.registryFile = path("registry.txt");
    options.projectFile = path("project.qdv");
    frame_ = std::make_shared<host::FrameApplication>(options, prompt_, loop_);
    frame_->loadLibrary();
    bus_ = std::make_shared<CountingCommunication>(device_, &loop_);
}

BenchFrame::~BenchFrame() {
    frame_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

const std::string& BenchFrame::deviceType() {
    if (!deviceType_.empty()) return deviceType_;
    auto info = com::query<FDT::IDtmInformation>(frame_->createByProgId(host::kDtmProgId));
    auto type = info ? host::deviceTypeDocument(info->GetInformation()) : std::nullopt;
    if (!type) throw std::runtime_error("the DTM's information names no device type");
    deviceType_ = *type;
    return deviceType_;
}

std::shared_ptr<FDT::IDtm> BenchFrame::newInstance(const std::string& systemTag) {
    const std::string& type = deviceType();
    auto dtm = frame_->newInstance(systemTag, type);
    if (!dtm) throw std::runtime_error("the DTM refused InitNew");
    return dtm;
}

std::shared_ptr<FDT::IDtm> BenchFrame::connectedInstance(const std::string& systemTag) {
    auto dtm = newInstance(systemTag);
    if (!dtm->Config(host::userInformation("planningEngineer", "bench", "bench")))
        throw std::runtime_error("the DTM refused the user");
    if (!frame_->connect(systemTag, bus_)) throw std::runtime_error("the DTM refused the communication");
    return dtm;
}

PXKRT02::IDTMContextPtr contextOf(const std::shared_ptr<FDT::IDtm>& dtm) {
    return com::query<PXKRT02::IDTMContext>(com::getProperty(dtm, "DTMContext").asObject());
}

int64_t elementCount(const std::shared_ptr<FDT::IDtm>& dtm) {
    auto context = contextOf(dtm);
    return context ? context->Parameters()->Count() : 0;
}

ProcessMemory ProcessMemory::now() {
    // Pages freed by earlier cases go back first, so the resident figure shows growth, not reuse.
    ::malloc_trim(0);
    ProcessMemory m;
    const struct mallinfo2 info = ::mallinfo2();
    m.allocated = info.uordblks + info.hblkhd;
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    if (statm >> size >> resident) m.resident = resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return m;
}

}  // namespace bench
