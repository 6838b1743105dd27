#pragma once
// The zero-point adjustment page: starts the adjustment in the device and follows it to its
// end with a poll of its own, showing the adjustment state 0 to 4 in "~/ZERO_POINT_ADJUST":
// 0 idle, 1 started, 2 adjusting, 3 ended in the device, 4 failed.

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

class ctlCalib : public DeviceWritePage {
  public:
    ctlCalib();
    static const PageLayout& Layout();

    void OnProcessFinished(const std::string& processId, int32_t result) override;

    int32_t AdjustState() const { return m_AdjustState; }

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    void cmdRead_Click();
    void cmdZeroAdjust_Click();
    void chkCycle_Click();
    void tmrCycle_Timer();
    void cmdCancel_Click();
    void AddCycleRequests();
    // False when the poll could not start (the box is unticked and the failure told by then).
    bool ExecuteCycle();
    // answered: every request of the element's run was answered without an error (a start's
    // read-back; a poll's converter status, read before the adjustment).
    void UpdateZeroPointAdjust(const PXKRT02::IPrivateDataElementPtr& element, bool write, bool failed,
                               bool answered = false);
    // The converter status as last read reports the adjustment failed.
    bool ReportsAdjustmentFailed() const;
    // The polls follow a start of the page's own.
    bool Following() const { return follow_.has_value(); }
    // A poll (or a read while the box is ticked) has moved the state: the follow-up's report goes
    // on or ends as the state now stands; failure: why the adjustment counts as failed, where it does.
    void FollowUpPolled(PXKRT02::CommandReport::Cause failure);
    // The follow-up's report ends so, where there is one.
    void EndFollowUp(PXKRT02::CommandReport end);

    // A start the device took, followed by the polls to its end. Where the following stands is the
    // adjustment state: started (to be seen running), adjusting (once a poll has seen it so, going on
    // in the device: the frame need not wait for the end), ended in the device (the next poll takes
    // it to idle). The run is the command that gave the start, as far as the page follows it.
    struct FollowUp {
        PXKRT02::CommandRun run;
        bool readBackLost;  // the start's read-back went unanswered: a start never seen then was not followed
    };

    std::shared_ptr<ui::CheckBox> chkCycle_;
    std::shared_ptr<ui::Timer> tmrCycle_;
    std::string m_ReadProcessId;
    int32_t m_AdjustState = 0;
    uint8_t m_PollCount = 0;
    bool keepConnection_ = false;  // an untick that must not end a run of the group under way
    // From the end of a start the device took until the polls see its end, or the box is unticked.
    std::optional<FollowUp> follow_;
    // The first poll of a box ticked by hand, which is a reading of its own.
    std::optional<PXKRT02::CommandRun> reading_;
};

}  // namespace QDV730DTM
