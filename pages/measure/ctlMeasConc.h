#pragma once
// Concentrations and solute flow of the transducer block with bars.

#include "pages/measure/MeasuredValueBarPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasConcLayout();

class ctlMeasConc : public MeasuredValueBarPage {
  public:
    ctlMeasConc();
};

}  // namespace QDV730DTM
