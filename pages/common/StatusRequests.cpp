/*
 * Helpers a page uses around its status bar's request cycle. They connect the page's handlers to
 * the bar's three request events, flag derived elements as dynamic and announce each one, and
 * queue reads for elements of the data set. Each helper finds its elements through the page's DTM
 * context and does nothing when the page has none.
 */
#include "pages/common/StatusRequests.h"

#include "datamodel/clsDataElement.h"
#include "pages/common/PageBase.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

// The handlers are moved into the connections, so the caller's struct is left holding empty
// functions.
void WireStatusRequests(ctlStatus& status, StatusRequestHandlers handlers) {
    if (handlers.diagnose) status.OnAddDiagnoseRequests.connect(std::move(handlers.diagnose));
    if (handlers.cycle) status.OnAddCycleRequests.connect(std::move(handlers.cycle));
    if (handlers.remove) status.OnRemoveRequests.connect(std::move(handlers.remove));
}

// Each element is announced on its own, even when its flag was already set; paths that name no
// clsDataElement are skipped.
void MarkDerivedDynamic(const PageBase& page, std::span<const char* const> paths, bool dynamic) {
    auto context = page.GetDTMContext();
    if (!context) return;
    auto parameters = context->Parameters();
    for (const char* path : paths) {
        auto element = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(path));
        if (!element) continue;
        element->ParamDynamic(dynamic);
        parameters->NotifyChanged(element, "");
    }
}

// A null group queues nothing; reads are queued in the order of paths.
void AddStatusReads(const PageBase& page, const ctlStatus::GroupPtr& group, const std::vector<std::string>& paths) {
    auto context = page.GetDTMContext();
    if (!context || !group) return;
    for (const auto& path : paths)
        if (auto element = context->Parameters()->Find(path)) group->AddDataExchangeRequest(element, false);
}

}  // namespace QDV730DTM
