/*
 * Runs the channel assignment page: a shared layout with eight block selectors and the whole
 * configuration string, a store button gated by user level, and per-block protection. After its
 * context is set, each selector is marked protected when the value channel of its block is
 * protected. Storing synchronizes the channels with the selector data set, asks the frame to save
 * the project and writes the state of channels 1 to 20 to the trace.
 */
#include "pages/config/ctlChannelAssign.h"

#include "core/Trace.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "pages/common/LayoutRows.h"
#include "pages/config/ChannelProtection.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

// The selectors are edited at this level, so storing them needs it too.
constexpr int32_t kStoreUserLevel = PXKRT02::userlevel::PlanningEngineer;
// These are the selectors SlaveBusParamSet_FB1 to FB8, numbered from 1.
constexpr int kFunctionBlocks = 8;
// The trace covers channels 1 to 20, more than the odd channels the eight selectors use.
constexpr int kChannels = 20;

constexpr PageTraits kTraits{.showOnFocus = false, .onlineLink = false, .helpPane = false, .lockCheckAtStart = true};

}  // namespace

const PageLayout& ctlChannelAssign::Layout() {
    using namespace layout;
    // The selectors form one array with the indexes 0 and 4 to 10; the totalizer blocks' fields
    // (FB4, FB8) are the taller ones. The fields' labels come from their elements.
    static const PageLayout layout{
        {8295, 5085},
        {
            headline("ctlHeadline1", {0, 0, 8295, 975}, {.tab = 12, .props = {{"Title", ""}}}),
            frame("frmBusMasterConfig", "", {120, 1080, 8055, 3375}),
            frame("frmCfgData", "frmBusMasterConfig", {240, 360, 7575, 2175}),
            paramField(0, "frmCfgData", "SlaveBusParamSet_FB1", {360, 240, 3375, 315}, 3, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(4, "frmCfgData", "SlaveBusParamSet_FB2", {360, 600, 3375, 315}, 4, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(5, "frmCfgData", "SlaveBusParamSet_FB3", {360, 960, 3375, 315}, 5, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(6, "frmCfgData", "SlaveBusParamSet_FB4", {360, 1440, 3375, 555}, 6, ctChoice,
                       {labelText("Label"), kNoUnit, kLabelAbove}),
            paramField(7, "frmCfgData", "SlaveBusParamSet_FB5", {4080, 240, 3375, 315}, 7, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(8, "frmCfgData", "SlaveBusParamSet_FB6", {4080, 600, 3375, 315}, 8, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(9, "frmCfgData", "SlaveBusParamSet_FB7", {4080, 960, 3375, 315}, 9, ctChoice,
                       {labelText("Label"), kNoUnit}),
            paramField(10, "frmCfgData", "SlaveBusParamSet_FB8", {4080, 1440, 3375, 555}, 10, ctChoice,
                       {labelText("Label"), kNoUnit, kLabelAbove}),
            param("ctlParameter3", -1, "frmBusMasterConfig", "SlaveBusParamSet_WholeString", {360, 2640, 7455, 540}, 11,
                  ctEdit, {labelText("Label"), kLabelAbove, kNoUnit}),
            button("StoreNewConfig", "", {6120, 4560, 2055, 375}),
            paramSite(),
        }};
    return layout;
}

ctlChannelAssign::ctlChannelAssign() : NavigationPage("ctlChannelAssign", Layout(), kTraits, NavForm::TopLevel) {
    get<ui::CommandButton>("StoreNewConfig")->Click.connect([this] { StoreNewConfig_Click(); });
}

bool ctlChannelAssign::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    if (!NavigationPage::Init(invokeId, functionCall, dtm)) return false;
    // Runs only when the base Init succeeds.
    UpdateSlaveBusParamSetProtection();
    return true;
}

void ctlChannelAssign::InitControls() {
    NavigationPage::InitControls();
    // The button is gated at setup and again on each lock change, with the same level.
    GateButtons({"StoreNewConfig"}, kStoreUserLevel);
}

void ctlChannelAssign::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons({"StoreNewConfig"}, kStoreUserLevel);
}

// A block whose value channel is protected keeps its module.
void ctlChannelAssign::UpdateSlaveBusParamSetProtection() {
    auto parameters = GetDTMContext()->Parameters();
    for (int n = 1; n <= kFunctionBlocks; ++n) {
        auto element =
            std::dynamic_pointer_cast<clsDataElement>(parameters->Item("SlaveBusParamSet_FB" + std::to_string(n)));
        // Block n maps to channel 2n - 1, so FB1 maps to 1, FB2 to 3 and FB8 to 15, and even
        // channels never protect a selector.
        if (IsChannelProtected(GetDTMContext(), 2 * n - 1))
            element->SetStatusFlag(1);
        else
            element->ClearStatusFlag(1);
        // Each element is notified on every pass, whether its flag changed or not.
        parameters->NotifyChanged(element, "");
    }
}

// Stores the configuration in the data set and asks the frame to save the project: nothing goes to
// the device, so only a refusal is reported.
void ctlChannelAssign::StoreNewConfig_Click() {
    if (!CommandAllowed(kStoreUserLevel)) return;
    auto context = GetDTMContext();
    // Synchronizes before the save request, so the project is saved with channels that match the
    // selectors.
    SynchronizeChannelsWithSlaveBusParamSet(context);
    // With no frame container there is no save request, but the trace still runs.
    if (auto frame = context->FrameContainer()) frame->SaveRequest(context->SystemTag());
    // The channels as they now stand, two lines each, into the trace.
    std::string report;
    for (int i = 1; i <= kChannels; ++i) {
        const std::string head = "\r\nKanal " + std::to_string(i) + ": ";
        // Each query has its own try, so a failing one drops only its own line; a channel can show
        // two lines, one line or none.
        try {
            report += head + (IsChannelProtected(context, i) ? "Protected" : "Not Protected");
        } catch (const com::Error&) {
        }
        try {
            report += head + (context->Parameters()->Channels()->Item(i)->Active() ? "Active" : "Not Active");
        } catch (const com::Error&) {
        }
    }
    // Example: a protected, active channel 3 adds two lines, each starting with the same channel
    // heading.
    Trace("StoreNewConfig_Click", report);
}

}  // namespace QDV730DTM
