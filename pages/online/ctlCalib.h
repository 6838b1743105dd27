#pragma once
// The zero-point adjustment page: starts the adjustment in the device and follows it to its
// end with a poll of its own, showing the adjustment state 0 to 4 in "~/ZERO_POINT_ADJUST":
// 0 idle, 1 started, 2 adjusting, 3 ended in the device, 4 failed. The state is the adjustment's
// (dictionary/ZeroPointAdjustment.h), which every read of the device sets; the page tells it of
// its start, its polls and its Follow box, and the start's command run goes with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pages/common/DeviceWritePage.h"
#include "platform/runtime/CommandRun.h"

namespace ui {
class CheckBox;
class Timer;
}  // namespace ui

namespace QDV730DTM {

class ZeroPointAdjustment;

class ctlCalib : public DeviceWritePage {
  public:
    ctlCalib();
    static const PageLayout& Layout();

    void OnProcessFinished(const std::string& processId, int32_t result) override;

    // The adjustment's state, as its owner holds it.
    int32_t AdjustState() const;

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void LockStateChangedCtl(bool enabled) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;

  private:
    void cmdRead_Click();
    void cmdZeroAdjust_Click();
    void chkCycle_Click();
    void tmrCycle_Timer();
    void cmdCancel_Click();
    void AddCycleRequests();
    // False when the poll could not start (the box is unticked and the failure told by then).
    bool ExecuteCycle();
    // A start's write (write) or a round of the page's own reads ended, failed or not: the
    // adjustment hears of it, and the polling ends where the state is idle or failed.
    void UpdateZeroPointAdjust(bool write, bool failed, bool answered);
    // The instance's adjustment (the owner of its state); nullptr without a context.
    ZeroPointAdjustment* Adjustment() const;

    std::shared_ptr<ui::CheckBox> chkCycle_;
    std::shared_ptr<ui::Timer> tmrCycle_;
    std::string m_ReadProcessId;
    bool keepConnection_ = false;  // an untick that must not end a run of the group under way
    bool startTicks_ = false;      // the box is ticked by the end of a start, not by hand
    bool updating_ = false;        // the page tells the adjustment of its own start or poll
    // The first poll of a box ticked by hand, which is a reading of its own.
    std::optional<PXKRT02::CommandRun> reading_;
};

}  // namespace QDV730DTM
