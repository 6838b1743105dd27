#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpMeasConLimits : public TransducerPage {
  public:
    ctlInpMeasConLimits();
};

}  // namespace QDV730DTM
