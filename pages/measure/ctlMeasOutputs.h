#pragma once
// The outputs of the function blocks (function 32): an overview tab and one tab per block from
// the dictionary list of the ident-number selector. One block page per kind serves all blocks
// of that kind; a tab click re-targets it. The cycle reads what the selected tab shows.

#include <string>
#include <vector>

#include "pages/common/BlockStripPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOutputsLayout();

class ctlMeasOutputs : public BlockStripPage {
  public:
    ctlMeasOutputs();

    // The reads of a cycle after the diagnosis for the tab key, in order.
    std::vector<std::string> CycleList(const std::string& tabKey) const;

  protected:
    void AddCycleRequests(const ctlStatus::GroupPtr& group) override;
    void RemoveRequests(const ctlStatus::GroupPtr& group) override;
};

}  // namespace QDV730DTM
