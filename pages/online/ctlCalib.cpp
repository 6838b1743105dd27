#include "pages/online/ctlCalib.h"

#include <utility>

#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "core/TransferOnce.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/ZeroPointAdjustment.h"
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

constexpr int32_t kMinLevel = PXKRT02::userlevel::Operator;
// A run that was cancelled (the page closed its connection) brought no answer to judge.
constexpr int32_t kRunCancelled = 3;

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
    // No poll may run once the group is gone; what the page followed is left to the reads after.
    chkCycle_->setValue(0);
    tmrCycle_->setEnabled(false);
    return DeviceWritePage::ExitControls();
}

void ctlCalib::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons({"cmdRead"}, PXKRT02::userlevel::Observer, enabled);
    GateButtons({"cmdZeroAdjust"}, kMinLevel, enabled);
}

void ctlCalib::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    DeviceWritePage::ParameterChangedCtl(element);
    // Another reader (the status bar's cyclic reading, an upload) saw the adjustment to its end:
    // the polling ends with it, or with the page's own poll where one is on its way.
    if (updating_ || !element || element->Name() != kZeroPointStateItem || chkCycle_->value() == 0) return;
    if (!write_.group() || write_.group()->IsBusy() != 0) return;
    const int32_t state = AdjustState();
    if (state == ZeroPointAdjustment::Idle || state == ZeroPointAdjustment::Failed) chkCycle_->setValue(0);
}

ZeroPointAdjustment* ctlCalib::Adjustment() const {
    auto context = GetDTMContext();
    return context ? ZeroPointAdjustment::Of(*context->Parameters()) : nullptr;
}

int32_t ctlCalib::AdjustState() const {
    auto context = GetDTMContext();
    return context ? ZeroPointAdjustment::State(*context->Parameters()) : ZeroPointAdjustment::Idle;
}

void ctlCalib::cmdRead_Click() {
    Trace("cmdRead_Click", "");
    const char* const marked[] = {ConverterStatusPath().c_str(), ZeroPointAdjustPath().c_str()};
    m_ReadProcessId = StartReadUpload(*this, marked, "cmdRead_Click");
}

void ctlCalib::cmdZeroAdjust_Click() {
    Trace("cmdZeroAdjust_Click", "");
    if (!CommandAllowed(kMinLevel)) return;
    const DeviceWrite::Request start[] = {{ZeroPointAdjustPath(), true}};
    write_.Send(
        write_.Question("acknowledge_zero", item("cmdZeroAdjust")->caption()), start, "cmdZeroAdjust_Click",
        "ExecuteDataExchangeRequests failed",
        [&] {
            // This start goes out on the group the polls use: the following of an earlier one gives
            // way to it (the group's connection stays for the write), left to the reads after it.
            if (chkCycle_->value() != 0) {
                keepConnection_ = true;
                chkCycle_->setValue(0);
                keepConnection_ = false;
            }
            if (auto* adjustment = Adjustment()) adjustment->Starting();
            write_.SetCommand(ZeroPointAdjustPath(), com::Variant(devcmd::kStartZeroPointAdjust));
            Trace("cmdZeroAdjust_Click", "AddDataExchangeRequest executed");
        },
        [&] {
            // The group still runs a poll: nothing is sent, and the page says why.
            auto context = GetDTMContext();
            const auto* adjustment = Adjustment();
            ReportRefused(context, adjustment && adjustment->Following(*context->Parameters())
                                       ? PXKRT02::CommandReport::Cause::Following
                                       : PXKRT02::CommandReport::Cause::Running);
        });
}

void ctlCalib::chkCycle_Click() {
    Trace("chkCycle_Click", "");
    auto group = write_.group();
    auto context = GetDTMContext();
    if (!group || !context) return;
    auto* adjustment = Adjustment();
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
        if (adjustment) adjustment->Ticked(context, true);
        // Ticked by hand, the box reads like a Read button: its first round of polls is its run.
        if (ExecuteCycle() && !startTicks_)
            reading_ = PXKRT02::CommandRun::Begin(context, NewGuidString(false), PXKRT02::CommandReport::Work::Reading,
                                                  group->ProcessId());
    } else {
        reading_.reset();  // given up before its answers came
        if (!keepConnection_) group->CloseConnection();
        context->GUIs()->CycleActive(false);
        if (adjustment) adjustment->Ticked(context, false);
    }
}

void ctlCalib::AddCycleRequests() {
    auto parameters = GetDTMContext()->Parameters();
    write_.group()->AddDataExchangeRequest(parameters->Item(ConverterStatusPath()), false);
    write_.group()->AddDataExchangeRequest(parameters->Item(ZeroPointAdjustPath()), false);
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
    // A following stops as its reads never went out; a box ticked by hand is a reading that failed
    // as it began.
    auto context = GetDTMContext();
    auto* adjustment = Adjustment();
    const bool following = adjustment && adjustment->Following(*context->Parameters());
    if (following) adjustment->Polled(context, true, false);
    chkCycle_->setValue(0);
    const std::string text = LangText("error_at_read_status");
    context->MsgBox(text, PXKRT02::msgbox::OKOnly);
    if (!following) FailAtOnce(context, StartFailureCause(result), text, PXKRT02::CommandReport::Work::Reading);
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
    const bool answered = result == PXKRT02::processresult::Success;
    if (write_.IsOwnProcess(processId)) {
        write_.Ended(processId, result);
        // Ended before the state below can untick the box, which would give the reading up.
        if (auto reading = std::exchange(reading_, std::nullopt)) reading->End(reading->ByResult(result));
        if (result == kRunCancelled) return;
        // A start's write, failed where it did, or a poll, failed where one of its reads did.
        const auto requests = context->Communication()->GetProcessRequests(processId);
        bool write = false, read = false, failed = false;
        for (const auto& request : requests)
            if (request->Element()) (request->IsWriteRequest() ? write : read) = true;
        if (!write && !read) return;
        for (const auto& request : requests)
            if (request->Element() && request->IsWriteRequest() == write) failed = failed || request->HasFailed();
        UpdateZeroPointAdjust(write, failed, answered);
        Trace("IPrivateProcess_OnProcessFinished", "UpdateZeroPointAdjust was called");
        if (!write) return;
        write_.group()->CloseConnection();
        // The box, unticked as the start went out, starts the polling; a refused start has its
        // value put back by the write's end.
        if (!failed) {
            startTicks_ = true;
            chkCycle_->setValue(1);
            startTicks_ = false;
        }
    } else if (IsSameText(processId, m_ReadProcessId)) {
        Trace("IPrivateProcess_OnProcessFinished", "Read-Button");
        UpdateZeroPointAdjust(false, !answered, answered);
    }
}

void ctlCalib::UpdateZeroPointAdjust(bool write, bool failed, bool answered) {
    Trace("UpdateZeroPointAdjust", "");
    auto context = GetDTMContext();
    auto* adjustment = Adjustment();
    if (!adjustment) return;
    const bool ticked = chkCycle_->value() != 0;
    // The polling ends here, once the adjustment has heard all of it, not as its state changes.
    updating_ = true;
    struct Updated {
        bool& updating;
        ~Updated() { updating = false; }
    } updated{updating_};
    if (write) {
        // Following the start is part of the command that gave it: its run goes with the adjustment.
        std::optional<PXKRT02::CommandRun> run;
        if (!failed)
            run = PXKRT02::CommandRun::Begin(context, NewGuidString(false), PXKRT02::CommandReport::Work::Command,
                                             write_.group() ? write_.group()->ProcessId() : "");
        adjustment->StartEnded(context, failed, answered, std::move(run));
        return;
    }
    // A read while the box is ticked counts as a poll.
    if (ticked)
        adjustment->Polled(context, failed);
    else if (failed)
        adjustment->ReadFailed(context);
    const int32_t state = ZeroPointAdjustment::State(*context->Parameters());
    if (state == ZeroPointAdjustment::Idle || state == ZeroPointAdjustment::Failed) chkCycle_->setValue(0);
}

}  // namespace QDV730DTM
