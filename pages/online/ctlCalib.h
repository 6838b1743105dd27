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
    // The polls follow a start of the page's own: the one question asked of the follow-up.
    bool Following() const { return followUp_ != FollowUp::None; }
    // Begins or ends the follow-up's report as the box and the follow-up now stand; failure: why
    // the adjustment counts as failed, where it does.
    void FollowStart(PXKRT02::CommandReport::Cause failure = PXKRT02::CommandReport::Cause::None);

    // How far the polls have followed the start the device took. Following it is part of the
    // command that gave it until they judge it, so the frame waits for that judgement.
    enum class FollowUp : uint8_t {
        None,             // nothing to follow: no start, judged, or given up (unticked)
        ToBeSeenRunning,  // the start's read-back was answered and did not see it running
        ReadBackLost,     // the read-back went unanswered: a start never seen then could not be followed
        ToBeJudged,       // seen running by the read-back: the next poll answered judges it
        ToReachItsEnd,    // seen ending in the device: the next poll takes it to idle
    };

    std::shared_ptr<ui::CheckBox> chkCycle_;
    std::shared_ptr<ui::Timer> tmrCycle_;
    std::string m_ReadProcessId;
    int32_t m_AdjustState = 0;
    uint8_t m_PollCount = 0;
    bool keepConnection_ = false;  // an untick that must not end a run of the group under way
    FollowUp followUp_ = FollowUp::None;
    // The follow-up's report, open while the box is ticked and the follow-up is not judged.
    std::optional<PXKRT02::CommandRun> follow_;
    // The first poll of a box ticked by hand, which is a reading of its own.
    std::optional<PXKRT02::CommandRun> reading_;
};

}  // namespace QDV730DTM
