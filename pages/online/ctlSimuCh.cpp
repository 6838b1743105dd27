#include "pages/online/ctlSimuCh.h"

#include "dictionary/DataModel_P3_FB_AI.h"
#include "pages/common/DeviceWrite.h"
#include "pages/common/LayoutRows.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

// A block page of its host: BlockIndex is saved and binds the fields; it keeps its window on
// release and writes through a group of its own.
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true, .ownTransferGroup = true};

constexpr int32_t kManualMode = 16;
constexpr int32_t kProcessRunning = 1;
// Transfer writes to the device: an observer may only read.
constexpr int32_t kTransferLevel = PXKRT02::userlevel::Operator;

}  // namespace

const PageLayout& ctlSimuCh::Layout() {
    using namespace layout;
    constexpr const char* out = "frmOutputSim";
    constexpr const char* in = "frmInputSim";
    // Three rows of fields per frame, two columns.
    constexpr Box r1l{240, 300, 4080, 405}, r1r{4440, 300, 4080, 405};
    constexpr Box r2l{240, 840, 4080, 405};
    constexpr Box r3l{240, 1380, 4080, 405}, r3r{4440, 1380, 4080, 405};
    static const PageLayout layout{
        {8985, 4890},
        {
            button("cmdRead", "", {4920, 4230, 1935, 495}),
            button("cmdTransfer", "", {6930, 4230, 1935, 495}),
            frame(out, "", {120, 2160, 8745, 1935}),
            field(4, out, r1l, "FUNC/%d/AI/TARGET_MODE", {kLabelAbove, controlType(ctEdit), labelWidth(-50), kNoUnit}),
            field(5, out, r1r, "FUNC/%d/AI/MODE_BLK/Actual",
                  {kLabelAbove, controlType(ctEdit), labelWidth(-50), kNoUnit}),
            field(6, out, r3l, "FUNC/%d/AI/OUT/StatusQuality",
                  {kLabelAbove, controlType(ctEdit), labelWidth(-50), kNoUnit}),
            field(7, out, r2l, "FUNC/%d/AI/OUT/Value",
                  {kLabelAbove, controlType(ctEdit), labelWidth(-50), unitWidth(-50)}),
            field(8, out, r3r, "FUNC/%d/AI/OUT/StatusLimit",
                  {kLabelAbove, controlType(ctEdit), labelWidth(-50), kNoUnit}),
            frame(in, "", {120, 120, 8745, 1935}),
            // These three keep the control's own label width.
            field(2, in, r2l, "FUNC/%d/AI/SIMULATE/Value", {kLabelAbove, controlType(ctEdit), unitWidth(-50)}),
            field(3, in, r3r, "FUNC/%d/AI/SIMULATE/StatusLimit", {kLabelAbove, controlType(ctEdit), kNoUnit}),
            field(1, in, r3l, "FUNC/%d/AI/SIMULATE/StatusQuality", {kLabelAbove, controlType(ctEdit), kNoUnit}),
            field(0, in, r1l, "FUNC/%d/AI/SIMULATE/Enabled",
                  {kLabelAbove, controlType(ctEdit), labelWidth(-50), kNoUnit}),
            helpPane({120, 4230, 855, 405}),
            paramSite({1080, 4230, 480, 375}),
        }};
    return layout;
}

ctlSimuCh::ctlSimuCh() : NavigationPage("ctlSimuCh", Layout(), kTraits, NavForm::Nested) {
    get<ui::CommandButton>("cmdRead")->Click.connect([this] { cmdRead_Click(); });
    get<ui::CommandButton>("cmdTransfer")->Click.connect([this] { cmdTransfer_Click(); });
}

std::string ctlSimuCh::blockPath() const { return GetPathFunctionBlockAI(BlockIndex()); }

std::vector<std::string> ctlSimuCh::SimulationElements(int16_t block) {
    const std::string path = GetPathFunctionBlockAI(block);
    return {path + "SIMULATE/", path + "TARGET_MODE", path + "OUT/", path + "MODE_BLK/"};
}

void ctlSimuCh::InitControls() {
    NavigationPage::InitControls();
    GateButtons({"cmdRead"}, PXKRT02::userlevel::Observer);
    GateButtons({"cmdTransfer"}, kTransferLevel);
}

void ctlSimuCh::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons({"cmdRead"}, PXKRT02::userlevel::Observer, enabled);
    GateButtons({"cmdTransfer"}, kTransferLevel, enabled);
}

void ctlSimuCh::cmdRead_Click() {
    auto context = GetDTMContext();
    if (!context || !CommandAllowed(PXKRT02::userlevel::Observer)) return;
    if (auto online = context->OnlineProcess(); online && online->IsBusy() == kProcessRunning) {
        ReportRefused(context, PXKRT02::CommandReport::Cause::Running);
        return;
    }
    StartReadUpload(context, SimulationElements(BlockIndex()),
                    std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(shared_from_this()));
}

void ctlSimuCh::cmdTransfer_Click() {
    auto context = GetDTMContext();
    // A click that arrives while the button is not allowed does nothing.
    if (!context || !CommandAllowed(kTransferLevel)) return;
    const std::string path = blockPath();
    std::vector<TransferRequest> requests{{path + "SIMULATE/", true}, {path + "TARGET_MODE", true}};
    const com::Variant target = context->Parameters()->Item(path + "TARGET_MODE")->TransientValue();
    bool manual = false;
    try {
        manual = !target.isEmpty() && target.toLong() == kManualMode;
    } catch (const com::Error&) {
        manual = false;  // a mode that is no number is not manual
    }
    if (manual) {
        // The output goes back as the page last read it: a live value, no command of the user's.
        requests.push_back({path + "OUT/", true});
        Write().WriteBackAsRead(path + "OUT/");
    }
    requests.push_back({path + "MODE_BLK/", false});
    // Written without a question, as the user typed the values to send.
    Write().Send(std::nullopt, requests, "cmdTransfer_Click", "Error at write status");
}

void ctlSimuCh::OnProcessFinished(const std::string& processId, int32_t result) { Write().Finished(processId, result); }

}  // namespace QDV730DTM
