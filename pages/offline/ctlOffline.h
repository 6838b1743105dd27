#pragma once
// The offline parameters (function 10): title bar, a strip with the identification, input and
// function block pages, a help button and a status bar without cyclic refresh. All three tab
// pages are started and stay registered; the strip only decides which one shows.

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class ctlOffline : public NavigationPage {
  public:
    ctlOffline();
    static const PageLayout& Layout();

    // Selects the tab that a path leads through, then shows the control it names.
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;

  protected:
    void InitControls() override;

  private:
    void TabStrip_Click();
    void selectTab(int16_t position);
};

}  // namespace QDV730DTM
