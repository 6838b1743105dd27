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
    // readBackAnswered: a write's run had the read after the write answered without an error.
    void UpdateZeroPointAdjust(const PXKRT02::IPrivateDataElementPtr& element, bool write, bool failed,
                               bool readBackAnswered = false);
    // The polls follow a start of the page's own: until they judge it, or while it is to be seen.
    bool FollowingStart() const;
    void FollowStart(bool failed = false);

    std::shared_ptr<ui::CheckBox> chkCycle_;
    std::shared_ptr<ui::Timer> tmrCycle_;
    std::string m_ReadProcessId;
    int32_t m_AdjustState = 0;
    uint8_t m_PollCount = 0;
    bool keepConnection_ = false;  // an untick that must not end a run of the group under way
    // The start the device took, followed until the polls judge it.
    std::optional<PXKRT02::CommandRun> follow_;
    bool judging_ = false;           // the polls have not judged the start the device took yet
    bool readBackAnswered_ = false;  // the start's read-back was answered without an error
    // The first poll of a box ticked by hand, which is a reading of its own.
    std::optional<PXKRT02::CommandRun> reading_;
};

}  // namespace QDV730DTM
