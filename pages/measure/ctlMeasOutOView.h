#pragma once
// The outputs of the eight function blocks on one grid: value, quality and, for analog inputs,
// simulation. The row labels name the block's channel as it was when the texts were applied.

#include "pages/measure/OverviewPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOutOViewLayout();

class ctlMeasOutOView : public OverviewPage {
  public:
    ctlMeasOutOView();

  protected:
    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;

  private:
    void OverviewSetLanguage();
};

}  // namespace QDV730DTM
