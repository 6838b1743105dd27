#pragma once
// The alarms of one function block, analog input or totalizer alike: the alarm summary on one
// inner tab, the four limits with the state of their alarms on the other. "%ch" in the field
// tags is the block's kind ("AI" or "TOT"), taken from the block's "~/BLOCK/<n>" item.

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

const PageLayout& ctlAlarmAILayout();

class ctlAlarmAI : public NavigationPage {
  public:
    ctlAlarmAI();

  protected:
    void InitControls() override;
    std::shared_ptr<clsParamLink> NewLinkTemplate() override;
};

}  // namespace QDV730DTM
