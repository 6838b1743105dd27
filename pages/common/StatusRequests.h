#pragma once
// The reads a top page gives its status bar's cycle, wired the same way on every page with a
// status bar: the device diagnosis first, then the page's own reads, and the page's handler when
// the requests are taken away.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "pages/common/ctlStatus.h"

namespace QDV730DTM {

class PageBase;

struct StatusRequestHandlers {
    std::function<void(const ctlStatus::GroupPtr&)> diagnose = {};  // OnAddDiagnoseRequests
    std::function<void(const ctlStatus::GroupPtr&)> cycle = {};     // OnAddCycleRequests
    std::function<void(const ctlStatus::GroupPtr&)> remove = {};    // OnRemoveRequests
};

// Connects the status bar's request events to the page's handlers; an empty one is left out.
void WireStatusRequests(ctlStatus& status, StatusRequestHandlers handlers);

// Marks the elements of paths as dynamic (values derived from what the cycle reads) or not, and
// tells the open pages.
void MarkDerivedDynamic(const PageBase& page, std::span<const char* const> paths, bool dynamic);

// Queues a read of each path; paths the data set does not hold are passed over.
void AddStatusReads(const PageBase& page, const ctlStatus::GroupPtr& group, const std::vector<std::string>& paths);

}  // namespace QDV730DTM
