#include "pages/online/ctlCalib.h"

#include <utility>

#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "core/TransferOnce.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "pages/common/DeviceCommands.h"
#include "pages/common/LayoutRows.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Timer.h"

namespace QDV730DTM {

namespace {

constexpr const char* kStateItem = "~/ZERO_POINT_ADJUST";
constexpr int32_t kMinLevel = PXKRT02::userlevel::Operator;
// Polls in state 1 without the device reporting the adjustment, after which it counts as failed.
constexpr uint8_t kMaxPollsUntilRunning = 4;
// A run that was cancelled (the page closed its connection) brought no answer to judge.
constexpr int32_t kRunCancelled = 3;

enum AdjustState : int32_t { Idle = 0, Started = 1, Adjusting = 2, EndedInDevice = 3, Failed = 4 };

std::string adjustPath() { return GetPathTransducerBlock(1) + "ZERO_POINT_ADJUST"; }
std::string converterStatusPath() { return GetPathTransducerBlock(1) + "MANU/_converter_status"; }

// The device's report as a number; -1 when it holds none.
double reported(const com::Variant& v) {
    try {
        return com::isNumeric(v) ? v.toDouble() : -1;
    } catch (...) {
        return -1;
    }
}

}  // namespace

const PageLayout& ctlCalib::Layout() {
    using namespace layout;
    constexpr const char* trim = "frmTrim";
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane(kTabPageHelpPane, false),
            named("ui.Timer", "tmrCycle", "", {7920, 4440, 420, 420}, {{"enabled", false}, {"interval", 4000}}),
            frame(trim, "", {120, 120, 8745, 4200}),
            button("cmdRead", trim, {5280, 1680, 3225, 495}),
            button("cmdZeroAdjust", trim, {5280, 1080, 3225, 495}),
            bitListField(2, trim, {240, 360, 4800, 3600}, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv"),
            field(0, trim, {5280, 360, 3225, 495}, "~/ZERO_POINT_ADJUST",
                  {controlType(ctBitEnum),
                   {"locked", true},
                   kLabelAbove,
                   labelWidth(-40),
                   kNoUnit,
                   {"valueuppercase", true},
                   {"valueformat", "0.0##"},
                   {"valueforecolor", kWindowText}}),
            button("cmdCancel", trim, {5280, 2280, 3225, 495}),
            // Drawn over the left end of cmdCancel.
            named("ui.CheckBox", "chkCycle", trim, {5340, 2400, 255, 255}),
            paramSite(kTabPageParamSite),
        }};
    return layout;
}

ctlCalib::ctlCalib() : DeviceWritePage("ctlCalib", Layout()) {
    chkCycle_ = get<ui::CheckBox>("chkCycle");
    tmrCycle_ = get<ui::Timer>("tmrCycle");
    get<ui::CommandButton>("cmdRead")->Click.connect([this] { cmdRead_Click(); });
    get<ui::CommandButton>("cmdZeroAdjust")->Click.connect([this] { cmdZeroAdjust_Click(); });
    get<ui::CommandButton>("cmdCancel")->Click.connect([this] { cmdCancel_Click(); });
    chkCycle_->Click.connect([this] { chkCycle_Click(); });
    tmrCycle_->Tick.connect([this] { tmrCycle_Timer(); });
}

void ctlCalib::InitControls() {
    DeviceWritePage::InitControls();
    GateButtons({"cmdZeroAdjust"}, kMinLevel);
}

bool ctlCalib::ExitControls() {
    // No poll may run once the group is gone.
    chkCycle_->setValue(0);
    tmrCycle_->setEnabled(false);
    EndFollowUp({.event = PXKRT02::CommandReport::Event::Failed, .cause = PXKRT02::CommandReport::Cause::Closed});
    return DeviceWritePage::ExitControls();
}

void ctlCalib::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons({"cmdRead"}, PXKRT02::userlevel::Observer, enabled);
    GateButtons({"cmdZeroAdjust"}, kMinLevel, enabled);
}

void ctlCalib::cmdRead_Click() {
    Trace("cmdRead_Click", "");
    const std::string paths[] = {converterStatusPath(), adjustPath()};
    const char* const marked[] = {paths[0].c_str(), paths[1].c_str()};
    m_ReadProcessId = StartReadUpload(*this, marked, "cmdRead_Click");
}

void ctlCalib::cmdZeroAdjust_Click() {
    Trace("cmdZeroAdjust_Click", "");
    if (!CommandAllowed(kMinLevel)) return;
    const std::string path = adjustPath();
    const DeviceWrite::Request start[] = {{path.c_str(), true}};
    write_.Send(write_.Question("acknowledge_zero", item("cmdZeroAdjust")->caption()), start, "cmdZeroAdjust_Click",
                "ExecuteDataExchangeRequests failed", [&] {
                    // This start goes out on the group the polls use: what they followed before gives
                    // way to it, its transactions no part of it.
                    EndFollowUp({.event = PXKRT02::CommandReport::Event::Failed,
                                 .cause = PXKRT02::CommandReport::Cause::Closed});
                    write_.SetCommand(path.c_str(), com::Variant(devcmd::kStartZeroPointAdjust));
                    Trace("cmdZeroAdjust_Click", "AddDataExchangeRequest executed");
                });
}

void ctlCalib::chkCycle_Click() {
    Trace("chkCycle_Click", "");
    auto group = write_.group();
    auto context = GetDTMContext();
    if (!group || !context) return;
    if (chkCycle_->value() != 0) {
        if (group->IsBusy() != 0) {
            keepConnection_ = true;
            chkCycle_->setValue(0);
            keepConnection_ = false;
            ReportRefused(context, PXKRT02::CommandReport::Cause::Running);
            return;
        }
        if (group->OpenConnection() == 0) AddCycleRequests();
        context->GUIs()->CycleActive(true);
        tmrCycle_->setEnabled(false);
        // Ticked for no start of the page's own, the box reads like a Read button: its first round
        // of polls is its run.
        if (ExecuteCycle() && !Following())
            reading_ = PXKRT02::CommandRun::Begin(context, NewGuidString(false), PXKRT02::CommandReport::Work::Reading,
                                                  group->ProcessId());
    } else {
        reading_.reset();  // given up before its answers came
        if (!keepConnection_) group->CloseConnection();
        context->GUIs()->CycleActive(false);
        // What was left of the follow-up is given up: a box ticked again is a reading.
        EndFollowUp({.event = PXKRT02::CommandReport::Event::Failed, .cause = PXKRT02::CommandReport::Cause::Closed});
    }
}

void ctlCalib::AddCycleRequests() {
    auto parameters = GetDTMContext()->Parameters();
    write_.group()->AddDataExchangeRequest(parameters->Item(converterStatusPath()), false);
    write_.group()->AddDataExchangeRequest(parameters->Item(adjustPath()), false);
}

void ctlCalib::tmrCycle_Timer() {
    tmrCycle_->setEnabled(false);
    ExecuteCycle();
}

bool ctlCalib::ExecuteCycle() {
    if (chkCycle_->value() == 0 || tmrCycle_->enabled() || !write_.group()) return false;
    auto self = std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(shared_from_this());
    const int32_t result = write_.group()->ExecuteDataExchangeRequests(self, 0, 0);
    // A poll still under way on a slow device is no failure: the next one follows it.
    if (result == 0 || result == PXKRT02::groupresult::Busy) {
        // The next poll starts one interval after this one, answered or not.
        tmrCycle_->setEnabled(true);
        return true;
    }
    // A start still followed ends with this failure; without one, the poll is a reading that
    // failed as it began.
    auto follow = std::exchange(follow_, std::nullopt);
    chkCycle_->setValue(0);
    const std::string text = LangText("error_at_read_status");
    GetDTMContext()->MsgBox(text, PXKRT02::msgbox::OKOnly);
    const auto cause = StartFailureCause(result);
    if (follow)
        follow->run.End({.event = PXKRT02::CommandReport::Event::Failed, .cause = cause, .text = text});
    else
        FailAtOnce(GetDTMContext(), cause, text, PXKRT02::CommandReport::Work::Reading);
    return false;
}

void ctlCalib::cmdCancel_Click() {
    chkCycle_->setValue(0);
    Trace("cmdCancel_Click", "");
}

void ctlCalib::OnProcessFinished(const std::string& processId, int32_t result) {
    Trace("IPrivateProcess_OnProcessFinished", "");
    auto context = GetDTMContext();
    if (!context) return;
    if (write_.IsOwnProcess(processId)) {
        write_.Ended(processId, result);
        // Ended before the state below can untick the box, which would give the reading up.
        if (auto reading = std::exchange(reading_, std::nullopt)) reading->End(reading->ByResult(result));
        if (result == kRunCancelled) return;
        for (const auto& request : context->Communication()->GetProcessRequests(processId)) {
            auto element = request->Element();
            if (!element) continue;
            // A run without a failure had the write's read-back, or the poll's converter status,
            // answered.
            UpdateZeroPointAdjust(element, request->IsWriteRequest(), request->HasFailed(),
                                  result == PXKRT02::processresult::Success);
            Trace("IPrivateProcess_OnProcessFinished", "UpdateZeroPointAdjust was called");
            if (request->IsWriteRequest()) {
                write_.group()->CloseConnection();
                // A refused start has its value put back by the write's end.
                if (!request->HasFailed()) chkCycle_->setValue(1);
            }
        }
    } else if (IsSameText(processId, m_ReadProcessId)) {
        Trace("IPrivateProcess_OnProcessFinished", "Read-Button");
        UpdateZeroPointAdjust(context->Parameters()->Item(adjustPath()), false, result != 0,
                              result == PXKRT02::processresult::Success);
    }
}

void ctlCalib::UpdateZeroPointAdjust(const PXKRT02::IPrivateDataElementPtr& element, bool write, bool failed,
                                     bool answered) {
    using Cause = PXKRT02::CommandReport::Cause;
    Trace("UpdateZeroPointAdjust", "");
    if (!element || element->Name() != adjustPath()) return;
    const double value = reported(element->TransientValue());
    const bool ticked = chkCycle_->value() != 0;
    Cause failure = Cause::None;
    const auto fail = [&](Cause cause) {
        m_AdjustState = Failed;
        failure = cause;
    };

    if (write) {
        // The read that follows the write is the first to see the adjustment running. It leaves
        // the device's value, which the value the write carried may still stand in front of.
        const bool running = !failed && answered && reported(element->DeviceValue()) == 1;
        m_AdjustState = failed ? Failed : running ? Adjusting : Started;
        m_PollCount = 0;
        // Following the start is part of the command that gave it, so the frame waits until a
        // poll has seen it going on.
        if (!failed)
            follow_ = FollowUp{
                PXKRT02::CommandRun::Begin(GetDTMContext(), NewGuidString(false), PXKRT02::CommandReport::Work::Command,
                                           write_.group() ? write_.group()->ProcessId() : ""),
                !answered};
    } else if (!ticked) {
        m_AdjustState = failed ? Failed : value != 0 ? Adjusting : ReportsAdjustmentFailed() ? Failed : Idle;
    } else if (m_AdjustState == Started) {
        if (failed) {
            fail(Cause::FollowFailed);
        } else if (value == 1) {
            m_AdjustState = Adjusting;
        } else if (++m_PollCount >= kMaxPollsUntilRunning) {
            fail(follow_ && follow_->readBackLost ? Cause::FollowFailed : Cause::NeverSeenRunning);
            m_PollCount = 0;
        }
    } else if (m_AdjustState == Adjusting) {
        // At its end the converter status, read before it in the same poll, tells whether it
        // failed; a poll that could not tell did not follow it.
        if (failed || (value == 0 && !answered))
            fail(Cause::FollowFailed);
        else if (value == 0 && ReportsAdjustmentFailed())
            fail(Cause::ReportedFailed);
        else if (value == 0)
            m_AdjustState = EndedInDevice;
    } else if (m_AdjustState == EndedInDevice) {
        // A poll whose converter status was read just before the end reports a failure only in
        // the next one.
        if (answered && ReportsAdjustmentFailed())
            fail(Cause::ReportedFailed);
        else
            m_AdjustState = Idle;
    } else if (value == 0 && ReportsAdjustmentFailed()) {
        // Idle, polled: a device whose latest adjustment failed, whoever started it.
        m_AdjustState = Failed;
    }

    // Judged before the untick below, which would give the follow-up up.
    if (!write && ticked) FollowUpPolled(failure);
    if (m_AdjustState == Idle || m_AdjustState == Failed) chkCycle_->setValue(0);

    auto parameters = GetDTMContext()->Parameters();
    auto item = parameters->Item(kStateItem);
    item->TransientValue(com::Variant(m_AdjustState));
    item->DeviceValue(com::Variant(m_AdjustState));
    parameters->NotifyChanged(item, "");
}

bool ctlCalib::ReportsAdjustmentFailed() const {
    return ReportsZeroAdjustmentFailed(*GetDTMContext()->Parameters(), 1);
}

// A start the device took is carried out as far as can be told once a poll has seen it going on
// in the device (its own read-back and a poll after it, or a poll that sees it start): from then
// on nobody need wait for its end, but the page goes on following it, and the end it sees judges
// the start: idle, or failed where the device reports so. A start never seen running while every
// read after it was answered fails so; a read after it that was lost or refused fails it as a
// follow-up that failed. A follow-up given up (untick, the page closing) ends as closed and leaves
// the state as it was.
void ctlCalib::FollowUpPolled(PXKRT02::CommandReport::Cause failure) {
    using Report = PXKRT02::CommandReport;
    if (!follow_) return;
    // Each poll's reads are the follow-up's.
    follow_->run.Collect();
    if (m_AdjustState == Adjusting) {
        follow_->run.Continues();
    } else if (m_AdjustState == Idle) {
        EndFollowUp({.event = Report::Event::CarriedOut});
    } else if (m_AdjustState == Failed) {
        // readsUnsent: a poll stopped before it went out (the device lost by a reading beside it).
        EndFollowUp({.event = Report::Event::Failed, .cause = failure, .readsUnsent = follow_->run.ReadsUnsent()});
    }
}

void ctlCalib::EndFollowUp(PXKRT02::CommandReport end) {
    if (auto follow = std::exchange(follow_, std::nullopt)) follow->run.End(std::move(end));
}

}  // namespace QDV730DTM
