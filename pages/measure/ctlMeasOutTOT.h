#pragma once
// The total of one totalizer block with its status; display only.

#include "pages/measure/OutputBlockPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOutTOTLayout();

class ctlMeasOutTOT : public OutputBlockPage {
  public:
    ctlMeasOutTOT();
};

}  // namespace QDV730DTM
