#pragma once
// The reads a top page gives its status bar's cycle: the device diagnosis first, then the
// page's own list. Paths the data set does not hold are passed over.

#include <functional>
#include <string>
#include <vector>

#include "pages/common/ctlStatus.h"

namespace QDV730DTM {

// Connects the status bar of page: the diagnosis request, the page's list (asked at every
// start of the cycle), and a trace line when the requests are taken away.
void WireStatusRequests(PageBase& page, ctlStatus& status, std::function<std::vector<std::string>()> cycleList);

}  // namespace QDV730DTM
