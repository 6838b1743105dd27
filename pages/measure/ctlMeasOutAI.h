#pragma once
// The output of one analog input block: the value as a field and as a bar over the output
// scale, the scale ends, the status parts, simulation and actual mode.

#include "pages/measure/OutputBlockPage.h"

namespace QDV730DTM {

struct MeasuredBar;

const PageLayout& ctlMeasOutAILayout();

class ctlMeasOutAI : public OutputBlockPage {
  public:
    ctlMeasOutAI();

  protected:
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

  private:
    // The bar of the block shown now.
    MeasuredBar bar() const;
};

}  // namespace QDV730DTM
