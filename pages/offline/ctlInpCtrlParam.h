#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpCtrlParam : public TransducerPage {
  public:
    ctlInpCtrlParam();
};

}  // namespace QDV730DTM
