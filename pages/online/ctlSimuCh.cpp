#include "pages/online/ctlSimuCh.h"

#include "dictionary/DataModel_P3_FB_AI.h"
#include "pages/common/DeviceWrite.h"
#include "pages/online/Layouts.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {


// A block page of its host: BlockIndex is saved and binds the fields; it keeps its window on
// release and writes through a group of its own.
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true, .ownTransferGroup = true};

constexpr int32_t kManualMode = 16;
constexpr int32_t kProcessRunning = 1;
// Transfer writes to the device: an observer may only read.
constexpr int32_t kTransferLevel = 1;

}  // namespace

ctlSimuCh::ctlSimuCh() : NavigationPage("ctlSimuCh", ctlSimuChLayout(), kTraits, NavForm::Nested) {
    move(0, 0, kCtlSimuChDesignSize.width, kCtlSimuChDesignSize.height);
    get<ui::CommandButton>("cmdRead")->Click.connect([this] { cmdRead_Click(); });
    get<ui::CommandButton>("cmdTransfer")->Click.connect([this] { cmdTransfer_Click(); });
}

std::string ctlSimuCh::blockPath() const {
    return GetPathFunctionBlockAI(BlockIndex());
}

std::vector<std::string> ctlSimuCh::SimulationElements(int16_t block) {
    const std::string path = GetPathFunctionBlockAI(block);
    return {path + "SIMULATE/", path + "TARGET_MODE", path + "OUT/", path + "MODE_BLK/"};
}

void ctlSimuCh::InitControls() {
    NavigationPage::InitControls();
    gateButtons(!IsLocked());
}

void ctlSimuCh::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    gateButtons(enabled);
}

void ctlSimuCh::gateButtons(bool enabled) {
    get<ui::CommandButton>("cmdRead")->setEnabled(enabled);
    get<ui::CommandButton>("cmdTransfer")->setEnabled(enabled && UserLevel() >= kTransferLevel);
}

void ctlSimuCh::cmdRead_Click() {
    auto context = GetDTMContext();
    if (!context || IsLocked()) return;
    if (auto online = context->OnlineProcess(); online && online->IsBusy() == kProcessRunning) return;
    StartReadUpload(context, SimulationElements(BlockIndex()),
                    std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(shared_from_this()));
}

void ctlSimuCh::cmdTransfer_Click() {
    auto context = GetDTMContext();
    // A click that arrives while the button is not allowed does nothing.
    if (!context || !Allowed(kTransferLevel)) return;
    const std::string path = blockPath();
    std::vector<TransferRequest> requests{{path + "SIMULATE/", true}, {path + "TARGET_MODE", true}};
    const com::Variant target = context->Parameters()->Item(path + "TARGET_MODE")->TransientValue();
    bool manual = false;
    try {
        manual = !target.isEmpty() && target.toLong() == kManualMode;
    } catch (const com::Error&) {
        manual = false;  // a mode that is no number is not manual
    }
    if (manual) requests.push_back({path + "OUT/", true});
    requests.push_back({path + "MODE_BLK/", false});
    TransferOnce(context, TransferGroup(), std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(shared_from_this()),
                 requests, {.onFailure = [this] { Trace("cmdTransfer_Click", "Error at write status"); }});
}

void ctlSimuCh::OnProcessFinished(const std::string& processId, int32_t) {
    CloseOwnConnection(TransferGroup(), processId);
}

}  // namespace QDV730DTM
