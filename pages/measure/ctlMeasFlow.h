#pragma once
// Flow, density and temperature of the transducer block with bars.

#include "pages/measure/MeasuredValueBarPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasFlowLayout();

class ctlMeasFlow : public MeasuredValueBarPage {
  public:
    ctlMeasFlow();
};

}  // namespace QDV730DTM
