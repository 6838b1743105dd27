#include "pages/measure/StatusRequests.h"

#include "dtm/Trace.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

namespace {

void addReads(PageBase& page, const ctlStatus::GroupPtr& group, const std::vector<std::string>& paths) {
    auto context = page.GetDTMContext();
    if (!context || !group) return;
    for (const auto& path : paths)
        if (auto element = context->Parameters()->Find(path)) group->AddDataExchangeRequest(element, false);
}

}  // namespace

void WireStatusRequests(PageBase& page, ctlStatus& status, std::function<std::vector<std::string>()> cycleList) {
    status.OnAddDiagnoseRequests.connect(
        [&page](const ctlStatus::GroupPtr& group) { addReads(page, group, {"PHYS/DIAGNOSIS"}); });
    status.OnAddCycleRequests.connect(
        [&page, list = std::move(cycleList)](const ctlStatus::GroupPtr& group) { addReads(page, group, list()); });
    status.OnRemoveRequests.connect([&page](const ctlStatus::GroupPtr&) {
        WriteTrace(page.className() + "-ctlStatus_OnRemoveRequests", "", page.GetDTMContext());
    });
}

}  // namespace QDV730DTM
