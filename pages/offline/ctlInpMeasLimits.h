/*
 * Declares the input page's measuring-limit tab and its stored layout.
 */
#pragma once

#include "pages/offline/TransducerPage.h"

namespace QDV730DTM {

class ctlInpMeasLimits : public TransducerPage {
  public:
    ctlInpMeasLimits();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
