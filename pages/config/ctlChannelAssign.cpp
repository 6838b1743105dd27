#include "pages/config/ctlChannelAssign.h"

#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "core/Trace.h"
#include "pages/config/ChannelProtection.h"
#include "pages/config/Layouts.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {


// The selectors are edited at this level, so storing them needs it too.
constexpr int32_t kStoreUserLevel = 3;
constexpr int kFunctionBlocks = 8;
constexpr int kChannels = 20;

constexpr PageTraits kTraits{.showOnFocus = false, .onlineLink = false, .helpPane = false, .lockCheckAtStart = true};

}  // namespace

ctlChannelAssign::ctlChannelAssign()
    : NavigationPage("ctlChannelAssign", ctlChannelAssignLayout(), kTraits, NavForm::TopLevel) {
    move(0, 0, kCtlChannelAssignDesignSize.width, kCtlChannelAssignDesignSize.height);
    get<ui::CommandButton>("StoreNewConfig")->Click.connect([this] { StoreNewConfig_Click(); });
}

bool ctlChannelAssign::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    if (!NavigationPage::Init(invokeId, functionCall, dtm)) return false;
    UpdateSlaveBusParamSetProtection();
    return true;
}

void ctlChannelAssign::InitControls() {
    NavigationPage::InitControls();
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
        auto element = std::dynamic_pointer_cast<clsDataElement>(
            parameters->Item("SlaveBusParamSet_FB" + std::to_string(n)));
        if (IsChannelProtected(GetDTMContext(), 2 * n - 1))
            element->SetStatusFlag(1);
        else
            element->ClearStatusFlag(1);
        parameters->NotifyChanged(element, "");
    }
}

void ctlChannelAssign::StoreNewConfig_Click() {
    if (!Allowed(kStoreUserLevel)) return;
    auto context = GetDTMContext();
    SynchronizeChannelsWithSlaveBusParamSet(context);
    if (auto frame = context->FrameContainer()) frame->SaveRequest(context->SystemTag());
    // The channels as they now stand, two lines each, into the trace.
    std::string report;
    for (int i = 1; i <= kChannels; ++i) {
        const std::string head = "\r\nKanal " + std::to_string(i) + ": ";
        try {
            report += head + (IsChannelProtected(context, i) ? "Protected" : "Not Protected");
        } catch (const com::Error&) {
        }
        try {
            report += head + (context->Parameters()->Channels()->Item(i)->Active() ? "Active" : "Not Active");
        } catch (const com::Error&) {
        }
    }
    Trace("StoreNewConfig_Click", report);
}

}  // namespace QDV730DTM
