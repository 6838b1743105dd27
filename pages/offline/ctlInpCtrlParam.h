/*
 * Declares the input page's control-parameter tab and its stored layout.
 */
#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpCtrlParam : public TransducerPage {
  public:
    ctlInpCtrlParam();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
