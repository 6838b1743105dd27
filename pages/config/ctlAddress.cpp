/*
 * Runs the bus address page: it builds a layout shared by every instance, wires its three buttons
 * and, once its context is set, marks both address elements protected whenever one of the first
 * sixteen input channels is. The addresses are copied into keptAddress_ and keptNewAddress_ at
 * control setup and after each validation, and Cancel writes those copies back. A reset records
 * the id of the transfer process it started in resetProcess_. OnProcessFinished accepts only that
 * id and then sets the address to 126 in all three of its values, so the reset click must come
 * before the process end.
 */
#include "pages/config/ctlAddress.h"

#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "pages/common/DeviceWrite.h"
#include "pages/common/LayoutRows.h"
#include "pages/config/ChannelProtection.h"
#include "platform/fdt/IFdtActiveX.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

// These are the paths of the two address elements and of the reset command element, looked up in
// the DTM context's parameters.
constexpr const char* kAddress = "~/Address";
constexpr const char* kNewAddress = "~/NewAddress";
constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";
// The reset command that brings the device back to the bus address below.
constexpr int16_t kAddressResetCommand = 2712;
constexpr int16_t kDefaultAddress = 126;
constexpr int kInputChannels = 16;

// The rule of a validation: the saved value when there is one, else the current one.
com::Variant validatedValue(const PXKRT02::IPrivateDataElementPtr& element) {
    // Example: with no saved value, PersistentValue is empty, so the current TransientValue is
    // kept.
    com::Variant saved = element->PersistentValue();
    return saved.isEmpty() ? element->TransientValue() : saved;
}

}  // namespace

const PageLayout& ctlAddress::Layout() {
    using namespace layout;
    // A function-local static, built on the first call and shared by every page instance; the two
    // option buttons share one name and differ only by index.
    static const PageLayout layout{
        {8295, 3870},
        {
            nestedPage("ctlStatus", {0, 3540, 8295, 330},
                       {.tab = 11, .props = {{"CyclicRefresh", false}, {"align", 2}}}),
            headline("ctlHeadline1", {0, 0, 8295, 975}, {.tab = 10, .props = {{"Title", ""}}}),
            frame("frmAddress", "", {120, 1080, 8055, 1335}),
            param("ctlParameter1", -1, "frmAddress", "~/Address", {240, 360, 3375, 315}, 8, ctEdit,
                  {labelWidth(-80), kNoUnit}),
            param("ctlParameter2", -1, "frmAddress", "~/NewAddress", {240, 720, 3375, 315}, 9, ctEdit,
                  {labelWidth(-80), kNoUnit}),
            control("ui.OptionButton", "optAddrChange", "frmAddress", {5280, 360, 2415, 375},
                    {.index = 0, .caption = "optAddrChange"}),
            control("ui.OptionButton", "optAddrChange", "frmAddress", {5280, 720, 2415, 375},
                    {.index = 1, .caption = "optAddrChange"}),
            button("cmdChange", "", {1680, 2520, 2055, 330}),
            button("cmdAddrReset", "", {3960, 2520, 2055, 330}, {.caption = "Rücksetzen auf 126"}),
            button("cmdCancel", "", {6120, 2520, 2055, 330}),
            button("HelpButton", "", {6120, 3000, 2055, 375}),
            helpPane({240, 2520, 615, 735}),
            paramSite(),
        }};
    return layout;
}

ctlAddress::ctlAddress()
    : NavigationPage("ctlAddress", Layout(), PageTraits{.host = true, .ownTransferGroup = true}, NavForm::TopLevel) {
    get<ui::CommandButton>("cmdChange")->Click.connect([this] { cmdChange_Click(); });
    get<ui::CommandButton>("cmdAddrReset")->Click.connect([this] { cmdAddrReset_Click(); });
    get<ui::CommandButton>("cmdCancel")->Click.connect([this] { cmdCancel_Click(); });
}

bool ctlAddress::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    if (!NavigationPage::Init(invokeId, functionCall, dtm)) return false;
    // Runs only after the base Init succeeds, so a failed Init leaves the address elements' flags
    // untouched.
    UpdateAddressProtection();
    return true;
}

void ctlAddress::InitControls() {
    NavigationPage::InitControls();
    // Cancel must always find valid addresses to put back, even before the first validation.
    KeepAddresses();
    GateCommands();
}

bool ctlAddress::ExitControls() {
    NavigationPage::ExitControls();
    // Forgets a pending reset, so a process that finishes after the page exits can't set the
    // address.
    resetProcess_.clear();
    return true;
}

void ctlAddress::ValidateParametersCtl() {
    NavigationPage::ValidateParametersCtl();
    // Refreshes the copies, so Cancel goes back to the values as of the latest validation rather
    // than those from when the page opened.
    KeepAddresses();
}

void ctlAddress::LockStateChangedCtl(bool enabled) {
    NavigationPage::LockStateChangedCtl(enabled);
    GateCommands();
}

void ctlAddress::GateCommands() {
    // Cancel only puts back what the page kept, so it stays available.
    // The buttons that change the address need the level the address elements require.
    GateButtons({"cmdChange", "cmdAddrReset"}, PXKRT02::userlevel::Maintenance);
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
    // Stops at the first protected channel, and the flag is then set on both elements.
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

// Changes the data set only: nothing is sent, so only a refusal is reported.
void ctlAddress::cmdChange_Click() {
    if (!CommandAllowed(PXKRT02::userlevel::Maintenance)) return;
    auto parameters = GetDTMContext()->Parameters();
    auto address = parameters->Item(kAddress);
    // Only the transient value is changed, so Cancel can still put back keptAddress_.
    address->TransientValue(parameters->Item(kNewAddress)->TransientValue());
    parameters->NotifyChanged(address, "");
    Trace("cmdChange_Click", "");
}

void ctlAddress::cmdAddrReset_Click() {
    if (!CommandAllowed(PXKRT02::userlevel::Maintenance) || !TransferGroup()) return;
    // Only a write that returns Started records the process id.
    if (Write().FactoryReset(com::Variant(kAddressResetCommand), "cmdAddrReset_Click") == DeviceWrite::Result::Started)
        resetProcess_ = TransferGroup()->ProcessId();
    Trace("cmdAddrReset_Click", "");
}

void ctlAddress::OnProcessFinished(const std::string& processId, int32_t result) {
    Trace("IPrivateProcess_OnProcessFinished", "Beginning");
    // A process not owned by Write is ignored entirely: resetProcess_ stays set and the connection
    // stays open.
    if (!Write().IsOwnProcess(processId)) return;
    // Only the run that carried this page's reset write may change the address.
    const bool ours = !resetProcess_.empty() && resetProcess_ == processId;
    // Cleared before the result is checked, so a failed run leaves no id behind.
    resetProcess_.clear();
    auto context = GetDTMContext();
    // Ended is evaluated before ours, so it runs for every own process and not only for the reset.
    if (Write().Ended(processId, result) && ours) {
        for (const auto& request : context->Communication()->GetProcessRequests(processId)) {
            auto element = request->Element();
            if (!element || !request->IsWriteRequest()) continue;
            auto data = std::dynamic_pointer_cast<clsDataElement>(element);
            // Only a write of the factory-reset element with no transfer error bit set moves the
            // address.
            if (!data || data->Name() != kFactoryReset || (data->StatusFlags() & sf::TransferErrorMask) != 0) continue;
            auto address = context->Parameters()->Item(kAddress);
            address->TransientValue(com::Variant(kDefaultAddress));
            address->DeviceValue(com::Variant(kDefaultAddress));
            address->PersistentValue(com::Variant(kDefaultAddress));
            // keptAddress_ follows too, so a Cancel afterwards doesn't put the old address back.
            keptAddress_ = com::Variant(kDefaultAddress);
            context->Parameters()->NotifyChanged(address, "");
        }
    }
    // The run is over: the next command starts on a fresh connection with only its own requests.
    TransferGroup()->CloseConnection();
}

void ctlAddress::cmdCancel_Click() {
    Trace("cmdCancel_Click", "");
    auto context = GetDTMContext();
    // Without a context, the addresses aren't restored and the frame isn't asked to close.
    if (!context) return;
    auto parameters = context->Parameters();
    auto newAddress = parameters->Item(kNewAddress);
    newAddress->TransientValue(keptNewAddress_);
    parameters->NotifyChanged(newAddress, "");
    auto address = parameters->Item(kAddress);
    address->TransientValue(keptAddress_);
    parameters->NotifyChanged(address, "");
    std::shared_ptr<FDT::IFdtActiveX> frame;
    // A failing query leaves frame null, which skips both the close request and the message.
    try {
        frame = com::query<FDT::IFdtActiveX>(context->FrameContainer());
    } catch (const com::Error&) {
    }
    // The message appears only when a frame was found and refused to close the page.
    if (frame && !frame->RequestCloseGUI(m_InvokeId)) Message("key_IFdtActiveX_not_supported", PXKRT02::msgbox::OKOnly);
}

}  // namespace QDV730DTM
