#pragma once
// The input tab of the offline page: the transducer block's revision and tag above a strip of
// three tab pages (control parameters, measuring limits, concentration limits).

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class ctlInput : public NavigationPage {
  public:
    ctlInput();
    static const PageLayout& Layout();

  protected:
    void InitControls() override;

  private:
    void TabStrip_Click();
};

}  // namespace QDV730DTM
