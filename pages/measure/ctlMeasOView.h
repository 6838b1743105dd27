#pragma once
// Value and status of the eight measured values of the transducer block, in one column. The
// host's cycle reads them; the page only shows what arrives.

#include "pages/measure/OverviewPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOViewLayout();

class ctlMeasOView : public OverviewPage {
  public:
    ctlMeasOView();
};

}  // namespace QDV730DTM
