#pragma once
// The measured values (function 31): the overview, the flow bars and the concentration bars on
// three stored tabs. Whatever tab shows, the cycle reads the diagnosis and the unit, record and
// limits of all eight measured values; a tab click only switches the page in view.

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

const PageLayout& ctlMeasureLayout();

class ctlMeasure : public NavigationPage {
  public:
    ctlMeasure();

    // Selects the tab a path names ("ctlMeasure.TabStrip.3"), then shows the control it names.
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;

    // The reads of every cycle after the diagnosis, in order.
    static std::vector<std::string> CycleList();

  protected:
    void InitControls() override;
};

}  // namespace QDV730DTM
