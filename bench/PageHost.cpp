#include "bench/PageHost.h"

#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "host/FrameDocuments.h"
#include "platform/com/Dispatch.h"
#include "platform/fdt/IDtmActiveXInformation.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/ui/ControlFactory.h"
#include "platform/xml/Document.h"

namespace bench {

PageHost::PageHost(BenchFrame& bench, std::shared_ptr<FDT::IDtm> dtm, std::string systemTag)
    : bench_(bench), dtm_(std::move(dtm)), systemTag_(std::move(systemTag)) {}

bool PageHost::offered(int32_t functionId) const {
    return host::offersFunction(dtm_->GetFunctions(host::operationPhase("engineering")), functionId);
}

PageHost::Page PageHost::open(int32_t functionId) {
    const std::string call = host::functionCall(functionId);
    auto information = com::query<FDT::IDtmActiveXInformation>(dtm_);
    const std::string progId = information ? information->GetActiveXProgId(call) : std::string();
    if (progId.empty()) throw std::runtime_error("no page for function " + std::to_string(functionId));
    Page page;
    page.object = ui::ControlFactory::isRegistered(progId) ? ui::ControlFactory::create(progId)
                                                           : bench_.frame().createByProgId(progId);
    page.control = com::query<FDT::IDtmActiveXControl>(page.object);
    page.view = std::dynamic_pointer_cast<ui::UserControl>(page.object);
    if (!page.control || !page.view) throw std::runtime_error("the page " + progId + " cannot be created");
    page.view->raiseInitialize();
    const std::string invokeId = systemTag_ + "/page/" + std::to_string(++opened_);
    if (!page.control->Init(invokeId, call, dtm_)) throw std::runtime_error("the page " + progId + " refused to open");
    page.view->raiseShow();
    bench_.loop().runUntilIdle();
    return page;
}

void PageHost::release(Page& page) {
    if (page.control) page.control->PrepareToRelease();
    bench_.loop().runUntilIdle();
    page = Page{};
}

bool PageHost::anyRegistered() const {
    auto context = contextOf(dtm_);
    return context && context->GUIs()->HasOpenGUIs();
}

DeveloperLibraryFolder::DeveloperLibraryFolder() {
    namespace fs = std::filesystem;
    const fs::path built = os::libraryFolder();
    folder_ = fs::temp_directory_path() / ("qdv-bench-lib-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy(built / "Resources", folder_ / "Resources", fs::copy_options::recursive);
    fs::copy(built / "XMLData", folder_ / "XMLData", fs::copy_options::recursive);
    fs::create_symlink(built / std::string(host::kDtmLibraryFile), folder_ / std::string(host::kDtmLibraryFile));
    const fs::path ini = folder_ / "Resources" / "DTM.ini";
    std::stringstream text;
    text << std::ifstream(ini).rdbuf();
    const std::string changed =
        std::regex_replace(text.str(), std::regex("DTMFeatures=[^\r\n]*"), "DTMFeatures=DTMDeveloper");
    if (changed == text.str()) throw std::runtime_error("the settings file has no DTMFeatures key");
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << changed;
    os::setLibraryFolder(folder_.string());
}

DeveloperLibraryFolder::~DeveloperLibraryFolder() {
    os::setLibraryFolder("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace bench
