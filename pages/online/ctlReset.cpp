/*
 * Runs the reset commands of two frames shown on an inner tab strip. The physical-block commands
 * (factory reset, warm start and address reset) go through write_.FactoryReset. The converter
 * commands (instrument reset, totalizer reset and error acknowledge) go through
 * write_.ConverterCommand. All six are gated at maintenance level. An address reset whose write
 * run starts sets m_AddressResetPending. When that run finishes, its first factory-reset write
 * request consumes the flag, and if it has no transfer error, the local "~/Address" is set to the
 * reset bus address.
 */
#include "pages/online/ctlReset.h"

#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/DeviceCommands.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/TabStrips.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

namespace {

constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";
constexpr const char* kDiagnosis = "PHYS/DIAGNOSIS";
constexpr const char* kDiagnosisExtension = "PHYS/DIAGNOSIS_EXTENSION";
constexpr const char* kResets = "TRANS/1/FlowCori/MANU/_resets";
constexpr const char* kConverterStatus = "TRANS/1/FlowCori/MANU/_converter_status";
// This is a local value, set only in OnProcessFinished; neither read list contains it.
constexpr const char* kAddress = "~/Address";
constexpr int32_t kMinLevel = PXKRT02::userlevel::Maintenance;

// kReadCM feeds the read button with index 1, in the CM frame; kReadQDV feeds the one with index
// 2, in the QDV frame.
constexpr const char* kReadCM[] = {kDiagnosis, kDiagnosisExtension, kFactoryReset};
constexpr const char* kReadQDV[] = {kConverterStatus, kResets};

}  // namespace

const PageLayout& ctlReset::Layout() {
    using namespace layout;
    constexpr const char* qdv = "frmQDVReset";
    constexpr const char* cm = "frmCMReset";
    // Both frames use the same box, and the tab strip decides which one is shown.
    constexpr Box kFrame{120, 420, 8745, 3840};
    static const PageLayout layout{
        {8985, 4890},
        {
            frame(qdv, "", kFrame),
            button("cmdRead", qdv, {6000, 2160, 2535, 495}, {.index = 2}),
            button("cmdInstrReset", qdv, {6000, 360, 2535, 495}),
            button("cmdTotReset", qdv, {6000, 960, 2535, 495}),
            button("cmdQuitErr", qdv, {6000, 1560, 2535, 495}),
            field(5, qdv, {240, 360, 5520, 3255}, "TRANS/1/FlowCori/MANU/_converter_status",
                  {controlType(ctBitEnum),
                   kLabelAbove,
                   labelWidth(-40),
                   kNoUnit,
                   {"valueuppercase", true},
                   {"valueformat", "0.0##"},
                   {"valueforecolor", kWindowText}}),
            frame(cm, "", kFrame),
            button("cmdRead", cm, {6000, 2160, 2535, 495}, {.index = 1}),
            button("cmdWarmStart", cm, {6000, 960, 2535, 495}),
            button("cmdFactoryReset", cm, {6000, 360, 2535, 495}),
            button("cmdAddrReset", cm, {6000, 1560, 2535, 495}),
            bitListField(0, cm, {240, 360, 5520, 2055}, "PHYS/DIAGNOSIS"),
            bitListField(3, cm, {240, 2520, 5520, 1095}, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus"),
            helpPane(kTabPageHelpPane),
            tabStrip({0, 0, 8985, 4380}, "frmCMReset|frmQDVReset", {.caption = "TabStrip"}),
            paramSite(kTabPageParamSite),
        }};
    return layout;
}

ctlReset::ctlReset() : DeviceWritePage("ctlReset", Layout()) {
    auto on = [this](const char* name, std::function<void()> handler) {
        get<ui::CommandButton>(name)->Click.connect(std::move(handler));
    };
    on("cmdFactoryReset", [this] { PhysicalCommand("cmdFactoryReset_Click", devcmd::kFactoryReset, false); });
    on("cmdWarmStart", [this] { PhysicalCommand("cmdWarmStart_Click", devcmd::kWarmStart, false); });
    on("cmdAddrReset", [this] { PhysicalCommand("cmdAddrReset_Click", devcmd::kAddressReset, true); });
    on("cmdInstrReset", [this] { TransferQDV("cmdInstrReset_Click", devcmd::kInstrumentReset); });
    on("cmdTotReset", [this] { TransferQDV("cmdTotReset_Click", devcmd::kTotalizerReset); });
    on("cmdQuitErr", [this] { TransferQDV("cmdQuitErr_Click", devcmd::kErrorAcknowledge); });
    // Each handler captures its own index, so one click reads only its own frame's list.
    for (int16_t index : {1, 2})
        get<ui::CommandButton>("cmdRead", index)->Click.connect([this, index] { cmdRead_Click(index); });
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
}

void ctlReset::InitControls() {
    DeviceWritePage::InitControls();
    GateButtons();
    // The tab strip is handled after gating, the same way a click on it is.
    DesignTabStrip_Click(*this);
}

void ctlReset::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons();
}

void ctlReset::GateButtons() {
    // The two read buttons are left out, so reading stays available at any user level.
    PageBase::GateButtons(
        {"cmdFactoryReset", "cmdWarmStart", "cmdAddrReset", "cmdInstrReset", "cmdTotReset", "cmdQuitErr"}, kMinLevel);
}

void ctlReset::PhysicalCommand(const char* procedure, int16_t value, bool addressReset) {
    Trace(procedure, "");
    if (!CommandAllowed(kMinLevel)) return;
    // Warm start and factory reset go through the same call as the address reset, but only the
    // address reset sets or clears the pending flag.
    const bool started = write_.FactoryReset(com::Variant(value), procedure) == DeviceWrite::Result::Started;
    // Only the run that carries this very write may set the address.
    if (addressReset) m_AddressResetPending = started;
}

void ctlReset::TransferQDV(const char* procedure, int16_t value) {
    Trace(procedure, "");
    if (!CommandAllowed(kMinLevel)) return;
    // The procedure name goes only to the trace; the writer is given "TransferQDV" as its label.
    write_.ConverterCommand(value, "TransferQDV", "Error at write status");
}

void ctlReset::cmdRead_Click(int16_t index) {
    // Any index other than 1 or 2 reads nothing.
    if (index == 1) ReadCM();
    if (index == 2) ReadQDV();
}

void ctlReset::ReadCM() {
    Trace("ReadCM", "");
    StartReadUpload(*this, kReadCM, "ReadCM");
}

void ctlReset::ReadQDV() {
    Trace("ReadQDV", "");
    StartReadUpload(*this, kReadQDV, "ReadQDV");
}

void ctlReset::OnProcessFinished(const std::string& processId, int32_t result) {
    auto context = GetDTMContext();
    // Processes that write_ did not start are ignored entirely, and Finished is not called for
    // them.
    if (!context || !write_.IsOwnProcess(processId)) return;
    auto parameters = context->Parameters();
    for (const auto& request : context->Communication()->GetProcessRequests(processId)) {
        auto element = request->Element();
        // Only a factory-reset write counts, and only while the flag is set. The first such write
        // clears the flag, so the address is set at most once per run.
        if (!element || !request->IsWriteRequest() || element->Name() != kFactoryReset || !m_AddressResetPending)
            continue;
        m_AddressResetPending = false;
        // When the write had a transfer error, the flag is already cleared and the address keeps
        // its old value.
        if ((element->StatusFlags() & sf::TransferErrorMask) != 0) continue;
        auto address = parameters->Item(kAddress);
        const com::Variant resetAddress(devcmd::kResetBusAddress);
        // The transient, device and persistent values all get the same reset address, then one
        // notification announces the change.
        address->TransientValue(resetAddress);
        address->DeviceValue(resetAddress);
        address->PersistentValue(resetAddress);
        parameters->NotifyChanged(address, "");
    }
    // The writer's own finish handling runs for every process it owns, after the address step.
    write_.Finished(processId, result);
}

}  // namespace QDV730DTM
