#pragma once
// The cycle control: a check box and a timer with which the user switches the cyclic refresh of a
// page on and off. While the box is ticked the control owns an open transfer group, lets its host
// fill it (OnAddRequests) and polls it at once and at every tick. The answers reach the pages as
// parameter changes through the runtime, never through this control.
//
// It lives inside the status bar, which calls it late-bound by the dispatch ids below and relays
// its events. It is no page: no invoke id, no registration, no trace.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com/Event.h"
#include "platform/runtime/CommandRun.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UserControl.h"

namespace QDV730DTM {

enum startCycleMode : int16_t { scmStart = 0, scmStartIfConnected = 1, scmDoNotStart = 2 };

class ctlCycle : public ui::UserControl, public PXKRT02::IPrivateProcess {
  public:
    ctlCycle();

    static constexpr int32_t kDispValue = 0x68030000;
    static constexpr int32_t kDispInterval = 0x68030001;
    static constexpr int32_t kDispBackColor = 0x68030002;
    static constexpr int32_t kDispAutomateDynamicIcons = 0x68030004;
    static constexpr int32_t kDispInit = 0x6003000A;
    static constexpr int32_t kDispSetLanguage = 0x6003000B;
    static constexpr int32_t kDispClear = 0x6003000C;
    static constexpr int32_t kDispAddRequests = 0x6003000D;
    static constexpr int32_t kDispRemoveRequests = 0x6003000E;

    static constexpr int32_t kDefaultInterval = 4000;
    static constexpr int32_t kDefaultBackColor = static_cast<int32_t>(0x8000000F);

    using GroupPtr = std::shared_ptr<PXKRT02::ITransferGroup>;
    // Raised with the control's transfer group: the host adds its reads inside OnAddRequests.
    com::Event<const GroupPtr&> OnAddRequests;
    com::Event<const GroupPtr&> OnRemoveRequests;
    com::Event<> Click;

    // 0 unticked, 1 ticked.
    int16_t Value() const;
    int32_t Interval() const;
    void Interval(int32_t ms);
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t color) { backColor_ = color; }
    bool AutomateDynamicIcons() const { return automateDynamicIcons_; }
    void AutomateDynamicIcons(bool value) { automateDynamicIcons_ = value; }

    // Keeps the context, creates the transfer group and may start cycling at once.
    void Init(const PXKRT02::IDTMContextPtr& context, startCycleMode cycleMode);
    void SetLanguage(int32_t languageId);
    // Stops cycling and ends the group.
    void Clear();
    // While ticked: opens the group again and asks the host for its requests.
    void AddRequests();
    // While ticked: takes the requests away and closes the group; the box stays ticked.
    void RemoveRequests();

    PXKRT02::IDTMContextPtr GetDTMContext() const { return context_; }
    const GroupPtr& transferGroup() const { return group_; }

    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    // A run that ended because the device connection is gone stops cycling with its message, as
    // a refused execution does: a cycle that reads nothing must not look alive. The end of the
    // first reading after a start is reported.
    void OnProcessFinished(const std::string& processId, int32_t result) override {
        RunFinished(processId, result, nullptr);
    }

    const com::MemberTable* members() const override;
    std::string state() const override;
    std::string typeName() const override { return className(); }

  protected:
    void onInitProperties() override;
    void onReadProperties(const ui::PropertyBag& bag) override;
    void onWriteProperties(ui::PropertyBag& bag) override;
    void onTerminate() override;

  private:
    class FirstReading;

    void chkCycle_Click();
    void tmrCycle_Timer();
    // Opens the group and lets the host add its requests; False when the open failed (the box
    // is unticked and the message shown by then).
    bool startRequests();
    void stopRequests(bool clearFlags);
    // Unticks, shows the failure (a start that could not connect, else a failed read) and reports
    // the reading failed for cause: the first reading under way, else the cyclic reading's run
    // runId, else ("") a reading that failed as it began. atStart: the failure is of a start.
    void untickWithMessage(PXKRT02::CommandReport::Cause cause, bool atStart, const std::string& runId = {});
    // Runs the group once; first: the first reading after the requests were (re)started, which
    // is reported from its start to its end (later runs are not).
    void execute(bool first);
    // The end of a run of the group; reading: the first reading it was, none for a later run.
    void RunFinished(const std::string& processId, int32_t result, const FirstReading* reading);
    // The first reading's run under way, taken from it (none when there is none).
    std::optional<PXKRT02::CommandRun> takeFirstReading();
    void UpdateDynamicMarks(bool add);
    void ClearRequestStatusFlags();
    // The elements of the group's requests, a record node standing for its members.
    std::vector<PXKRT02::IPrivateDataElementPtr> requestedElements(
        const std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>>& requests) const;

    std::shared_ptr<ui::CheckBox> chk_;
    std::shared_ptr<ui::Timer> tmr_;
    PXKRT02::IDTMContextPtr context_;
    GroupPtr group_;
    std::optional<std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>>> marked_;
    // The first reading under way: its run, and the callback its end arrives on.
    std::shared_ptr<FirstReading> firstReading_;
    int32_t backColor_ = kDefaultBackColor;
    bool automateDynamicIcons_ = false;
};

}  // namespace QDV730DTM
