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
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

namespace bench {

namespace {

constexpr const char* kFdtNamespace = "x-schema:FDTDataTypesSchema.xml";
constexpr const char* kWritingUser =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><UserInformation userLevel="planningEngineer"/></FDT>)";

// The first element of that local name, at any depth.
xml::Node findElement(const xml::Node& from, std::string_view localName) {
    for (xml::Node child : from.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        if (const size_t colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (name == localName) return child;
        if (xml::Node found = findElement(child, localName)) return found;
    }
    return {};
}

}  // namespace

BenchFrame::BenchFrame() {
    folder_ = std::filesystem::temp_directory_path() / ("qdv-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    host::FrameApplication::Options options;
    options.libraryPath = os::libraryFolder() + "/" + std::string(os::kDtmLibraryName);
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
    xml::Document doc;
    xml::Node type;
    if (info && xml::loadText(doc, info->GetInformation())) type = findElement(doc, "DtmDeviceType");
    if (!type) throw std::runtime_error("the DTM's information names no device type");
    xml::Document call;
    xml::Node root = xml::addElement(call, "FDT");
    xml::setAttribute(root, "xmlns:fdt", kFdtNamespace);
    root.append_copy(type);
    deviceType_ = xml::toString(call, {.declaration = false});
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
    if (!dtm->Config(kWritingUser)) throw std::runtime_error("the DTM refused the user");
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

std::string functionCall(int32_t functionId) {
    return std::string("<FDT xmlns:fdt=\"") + kFdtNamespace + "\"><FunctionCall functionId=\"" +
           std::to_string(functionId) + "\"/></FDT>";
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
