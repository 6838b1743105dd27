#pragma once
// Simulation (function 40): one tab per analog input block; the block simulation page below
// the strip is re-targeted to the selected block, whose simulation records the status bar's
// cycle keeps read.

#include "pages/common/BlockStripPage.h"

namespace QDV730DTM {

class ctlSimulation : public BlockStripPage {
  public:
    ctlSimulation();
    static const PageLayout& Layout();

  protected:
    void AddCycleRequests(const ctlStatus::GroupPtr& group) override;
};

}  // namespace QDV730DTM
