#include "pages/config/ctlAddress.h"

#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "datamodel/DeviceServicesReset.h"
#include "pages/config/ChannelProtection.h"
#include "pages/config/Layouts.h"
#include "platform/fdt/IFdtActiveX.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/RuntimeFactory.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

constexpr const char* kAddress = "~/Address";
constexpr const char* kNewAddress = "~/NewAddress";
constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";
// The reset command that brings the device back to the bus address below.
constexpr int16_t kAddressResetCommand = 2712;
constexpr int16_t kDefaultAddress = 126;
// The buttons that change the address need the level the address elements require.
constexpr int32_t kCommandUserLevel = 2;
constexpr int kInputChannels = 16;

constexpr PageTraits kTraits{.host = true};

// The rule of a validation: the saved value when there is one, else the current one.
com::Variant validatedValue(const PXKRT02::IPrivateDataElementPtr& element) {
    com::Variant saved = element->PersistentValue();
    return saved.isEmpty() ? element->TransientValue() : saved;
}

}  // namespace

ctlAddress::ctlAddress() : NavigationPage("ctlAddress", ctlAddressLayout(), kTraits, NavForm::TopLevel) {
    move(0, 0, kCtlAddressDesignSize.width, kCtlAddressDesignSize.height);
    get<ui::CommandButton>("cmdChange")->Click.connect([this] { cmdChange_Click(); });
    get<ui::CommandButton>("cmdAddrReset")->Click.connect([this] { cmdAddrReset_Click(); });
    get<ui::CommandButton>("cmdCancel")->Click.connect([this] { cmdCancel_Click(); });
}

bool ctlAddress::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    if (!NavigationPage::Init(invokeId, functionCall, dtm)) return false;
    UpdateAddressProtection();
    return true;
}

void ctlAddress::InitControls() {
    NavigationPage::InitControls();
    auto& make = PXKRT02::RuntimeFactory::instance().transferGroup;
    group_ = make ? make() : nullptr;
    if (group_) group_->Init(GetDTMContext());
    // Cancel must always find valid addresses to put back, even before the first validation.
    KeepAddresses();
    GateCommands();
}

bool ctlAddress::ExitControls() {
    NavigationPage::ExitControls();
    if (group_) group_->Exit();
    group_.reset();
    resetProcess_.clear();
    return true;
}

void ctlAddress::ValidateParametersCtl() {
    NavigationPage::ValidateParametersCtl();
    KeepAddresses();
}

void ctlAddress::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateCommands();
}

void ctlAddress::GateCommands() {
    // Cancel only puts back what the page kept, so it stays available.
    GateButtons({"cmdChange", "cmdAddrReset"}, kCommandUserLevel);
}

void ctlAddress::KeepAddresses() {
    auto parameters = GetDTMContext()->Parameters();
    keptAddress_ = validatedValue(parameters->Item(kAddress));
    keptNewAddress_ = validatedValue(parameters->Item(kNewAddress));
}

// Both address fields are locked while any cyclic input channel is protected.
void ctlAddress::UpdateAddressProtection() {
    auto context = GetDTMContext();
    auto parameters = context->Parameters();
    auto newAddress = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(kNewAddress));
    auto address = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(kAddress));
    bool isProtected = false;
    for (int i = 1; i <= kInputChannels && !isProtected; ++i) isProtected = IsChannelProtected(context, i);
    for (const auto& element : {newAddress, address}) {
        if (isProtected)
            element->SetStatusFlag(1);
        else
            element->ClearStatusFlag(1);
    }
    parameters->NotifyChanged(newAddress, "");
    parameters->NotifyChanged(address, "");
}

void ctlAddress::cmdChange_Click() {
    if (!Allowed(kCommandUserLevel)) return;
    auto parameters = GetDTMContext()->Parameters();
    auto address = parameters->Item(kAddress);
    address->TransientValue(parameters->Item(kNewAddress)->TransientValue());
    parameters->NotifyChanged(address, "");
    Trace("cmdChange_Click", "");
}

void ctlAddress::cmdAddrReset_Click() {
    if (!Allowed(kCommandUserLevel) || !group_) return;
    auto context = GetDTMContext();
    context->Parameters()->Item(kFactoryReset)->TransientValue(com::Variant(kAddressResetCommand));
    auto self = std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(shared_from_this());
    const std::string started = AcknowledgeFactoryReset(self, context, group_);
    if (!started.empty()) resetProcess_ = started;
    Trace("cmdAddrReset_Click", "");
}

void ctlAddress::OnProcessFinished(const std::string& processId, int32_t) {
    Trace("IPrivateProcess_OnProcessFinished", "Beginning");
    if (!group_ || !group_->IsOwnProcess(processId)) return;
    // Only the run that carried this page's reset write may change the address.
    const bool ours = !resetProcess_.empty() && resetProcess_ == processId;
    resetProcess_.clear();
    auto context = GetDTMContext();
    if (ours) {
        for (const auto& request : context->Communication()->GetProcessRequests(processId)) {
            auto element = request->Element();
            if (!element || !request->IsWriteRequest()) continue;
            auto data = std::dynamic_pointer_cast<clsDataElement>(element);
            if (!data || data->Name() != kFactoryReset || (data->StatusFlags() & sf::TransferErrorMask) != 0) continue;
            auto address = context->Parameters()->Item(kAddress);
            address->TransientValue(com::Variant(kDefaultAddress));
            address->DeviceValue(com::Variant(kDefaultAddress));
            address->PersistentValue(com::Variant(kDefaultAddress));
            keptAddress_ = com::Variant(kDefaultAddress);
            context->Parameters()->NotifyChanged(address, "");
        }
    }
    // The run is over: the next command starts on a fresh connection with only its own requests.
    group_->CloseConnection();
}

void ctlAddress::cmdCancel_Click() {
    Trace("cmdCancel_Click", "");
    auto context = GetDTMContext();
    if (!context) return;
    auto parameters = context->Parameters();
    auto newAddress = parameters->Item(kNewAddress);
    newAddress->TransientValue(keptNewAddress_);
    parameters->NotifyChanged(newAddress, "");
    auto address = parameters->Item(kAddress);
    address->TransientValue(keptAddress_);
    parameters->NotifyChanged(address, "");
    std::shared_ptr<FDT::IFdtActiveX> frame;
    try {
        frame = com::query<FDT::IFdtActiveX>(context->FrameContainer());
    } catch (const com::Error&) {
    }
    if (frame && !frame->RequestCloseGUI(m_InvokeId)) Message("key_IFdtActiveX_not_supported", 0);
}

}  // namespace QDV730DTM
