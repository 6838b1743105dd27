#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpMeasLimits : public TransducerPage {
  public:
    ctlInpMeasLimits();
};

}  // namespace QDV730DTM
