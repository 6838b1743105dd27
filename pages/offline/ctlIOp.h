#pragma once
// The function block tab of the offline page: one block tab per function block of the device,
// from the dictionary list of the ident-number selector. Two block pages serve all blocks: a tab
// click shows the page of its kind and starts it again for the tab's block.

#include "pages/common/BlockStripPage.h"

namespace QDV730DTM {

class ctlIOp : public BlockStripPage {
  public:
    ctlIOp();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
