#pragma once
// The two overview pages of measured values and block outputs: fields only, refreshed by the
// host's cycle. After every refresh of all rows each field is shown as a plain field, whatever
// kind its element asks for; a single change keeps the kind the field has.

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"

namespace QDV730DTM {

class OverviewPage : public NavigationPage {
  protected:
    OverviewPage(std::string className, const PageLayout& layout);
    void ParameterSetChangedCtl() override;
    // Every parameter field of the page becomes a plain field (kind 1).
    void SetParamControlsMode();
};

}  // namespace QDV730DTM
