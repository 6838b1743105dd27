#pragma once
// Alarms (function 34): one tab per function block; the alarm page of one block below the strip
// is re-targeted to the selected block, whose alarm records and limits the status bar's cycle
// keeps read, under the block's analog input or totalizer path.

#include "pages/common/BlockStripPage.h"

namespace QDV730DTM {

const PageLayout& ctlAlarmLayout();

class ctlAlarm : public BlockStripPage {
  public:
    ctlAlarm();

  protected:
    void AddCycleRequests(const ctlStatus::GroupPtr& group) override;
    void RemoveRequests(const ctlStatus::GroupPtr& group) override;
};

}  // namespace QDV730DTM
