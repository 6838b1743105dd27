/*
 * Declares the input page's concentration-limit tab together with its stored layout.
 */
#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpMeasConLimits : public TransducerPage {
  public:
    ctlInpMeasConLimits();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
