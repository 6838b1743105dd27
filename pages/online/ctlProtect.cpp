/*
 * Sends the write-protection commands, each through the shared writer write_ after a
 * maintenance-level check and a confirm question. The service code lives only in its element's
 * transient value. It is removed by resetting that value to the initial one, and that happens when
 * it is refused, when its send does not start, when the page exits, or when the writer's run
 * finishes. codeInTransfer_ links these cases: a started send sets it, and each clear resets it.
 */
#include "pages/online/ctlProtect.h"

#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/DeviceCommands.h"
#include "pages/common/LayoutRows.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

constexpr const char* kWriteLocking = "PHYS/WRITE_LOCKING";
constexpr const char* kServiceCode = "PHYS/MANU/SERVICE_PASSWORD";
constexpr const char* kAccessRights = "PHYS/MANU/ACCESS_RIGHTS";
constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";
constexpr const char* kDiagnosis = "PHYS/DIAGNOSIS";
// The service code must be exactly this many characters: "12345678" (8) is refused, "123456789"
// (9) goes on.
constexpr int32_t kCodeLength = 9;
// This level gates both the enabling of the four command buttons and every click on them; the read
// button is never gated.
constexpr int32_t kMinLevel = PXKRT02::userlevel::Maintenance;

// The service code is never read from the device.
constexpr const char* kReadPaths[] = {kAccessRights, kWriteLocking, kDiagnosis};

}  // namespace

const PageLayout& ctlProtect::Layout() {
    using namespace layout;
    constexpr const char* service = "frmServiceAccess";
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane(kTabPageHelpPane, false),
            frame(service, "", {120, 120, 8745, 4200}),
            button("cmdEnableServiceCode", service, {5970, 2040, 2535, 495}),
            button("cmdServiceCode", service, {5970, 1440, 2535, 495}),
            button("cmdRead", service, {3105, 3360, 2535, 495}),
            button("cmdWriteLockDeactivate", service, {240, 2040, 2535, 495}),
            button("cmdWriteLockActivate", service, {240, 1440, 2535, 495}),
            // The service code is a secret: the field shows a fixed mask and never echoes it.
            field(0, service, {5280, 360, 3225, 855}, "PHYS/MANU/SERVICE_PASSWORD",
                  {controlType(ctEdit), kLabelAbove, labelWidth(-55), kNoUnit, kUnitText, {"masked", true}}),
            field(1, service, {240, 360, 4800, 855}, "PHYS/MANU/ACCESS_RIGHTS",
                  {controlType(ctEdit), kLabelAbove, labelWidth(-55), kNoUnit, kUnitText}),
            paramSite(kTabPageParamSite),
        }};
    return layout;
}

ctlProtect::ctlProtect() : DeviceWritePage("ctlProtect", Layout()) {
    get<ui::CommandButton>("cmdRead")->Click.connect([this] { cmdRead_Click(); });
    get<ui::CommandButton>("cmdWriteLockActivate")->Click.connect([this] { cmdWriteLockActivate_Click(); });
    get<ui::CommandButton>("cmdWriteLockDeactivate")->Click.connect([this] { cmdWriteLockDeactivate_Click(); });
    get<ui::CommandButton>("cmdServiceCode")->Click.connect([this] { cmdServiceCode_Click(); });
    get<ui::CommandButton>("cmdEnableServiceCode")->Click.connect([this] { cmdEnableServiceCode_Click(); });
}

void ctlProtect::InitControls() {
    DeviceWritePage::InitControls();
    // Gating runs after the base setup, so the buttons match the user level from the first
    // display.
    GateButtons();
}

bool ctlProtect::ExitControls() {
    DeviceWritePage::ExitControls();
    // Leaving the page while a code is out still clears it. The page always agrees to exit.
    if (codeInTransfer_) ForgetServiceCode();
    return true;
}

void ctlProtect::LockStateChangedCtl(bool enabled) {
    // Every change of the lock state re-gates the buttons.
    NavigationPage::LockStateChangedCtl(enabled);
    GateButtons();
}

void ctlProtect::GateButtons() {
    PageBase::GateButtons({"cmdWriteLockActivate", "cmdWriteLockDeactivate", "cmdServiceCode", "cmdEnableServiceCode"},
                          kMinLevel);
}

void ctlProtect::cmdRead_Click() {
    Trace("cmdRead_Click", "");
    StartReadUpload(*this, kReadPaths, "cmdRead_Click");
}

void ctlProtect::cmdWriteLockActivate_Click() {
    Trace("cmdWriteLockActivate_Click", "");
    // The level is checked again at click time, not only through the buttons' enabled state.
    if (!CommandAllowed(kMinLevel)) return;
    // The lock command value is placed in write_ before WriteLock sends it. The clicked button's
    // own caption becomes the subject of the confirm question.
    write_.SetCommand(kWriteLocking, com::Variant(devcmd::kWriteLockOn));
    WriteLock(item("cmdWriteLockActivate")->caption());
}

void ctlProtect::cmdWriteLockDeactivate_Click() {
    Trace("cmdWriteLockDeactivate_Click", "");
    if (!CommandAllowed(kMinLevel)) return;
    write_.SetCommand(kWriteLocking, com::Variant(devcmd::kWriteLockOff));
    WriteLock(item("cmdWriteLockDeactivate")->caption());
}

void ctlProtect::WriteLock(const std::string& caption) {
    Trace("WriteLock", "Begin of function");
    // The lock path is flagged true and the diagnosis path false, so both travel in the same run.
    const DeviceWrite::Request requests[] = {{kWriteLocking, true}, {kDiagnosis, false}};
    write_.Send(write_.Question("acknowledge_action", caption), requests, "WriteLock", "Error at write status");
}

void ctlProtect::cmdServiceCode_Click() {
    Trace("cmdServiceCode_Click", "");
    if (!CommandAllowed(kMinLevel)) return;
    auto element = std::dynamic_pointer_cast<clsDataElement>(GetDTMContext()->Parameters()->Item(kServiceCode));
    const com::Variant code = element->TransientValue();
    const std::string label = element->Label();
    const DeviceWrite::Request requests[] = {{kServiceCode, true}, {kAccessRights, false}};
    // A typed text the field refused leaves the old value behind: that is no code to send either,
    // whatever its length.
    const std::string invalid = write_.Question("invalde_code", label);
    // The refusal of typed text is checked first, and the length check below runs only when that
    // check passed, so the user sees at most one refusal.
    bool refused = write_.RefuseTyped(requests, "cmdServiceCode_Click", invalid);
    // A value that is not a string counts as an empty text of length 0 and is refused.
    if (!refused && com::len(code.isString() ? code.asString() : std::string()) != kCodeLength) {
        Trace("cmdServiceCode_Click", "Invalde Code");
        RefuseCommand(GetDTMContext(), PXKRT02::CommandReport::Cause::Input, invalid, PXKRT02::msgbox::Exclamation);
        refused = true;
    }
    if (refused) {
        // A refused code is cleared at once unless an earlier run still carries a code; that one
        // is cleared when its run ends.
        if (!codeInTransfer_) ForgetServiceCode();
        return;
    }
    // Only the result Started marks the code as in transfer. Any other result clears it at once,
    // unless an earlier run still holds one.
    const auto result = write_.Send(write_.Question("acknowledge_write_actual_param", label), requests,
                                    "cmdServiceCode_Click", "Error at write status");
    // The code leaves memory once it is sent, whatever the device answers; a code still waiting
    // to go out with an earlier run is cleared when that run ends.
    if (result == DeviceWrite::Result::Started)
        codeInTransfer_ = true;
    else if (!codeInTransfer_)
        ForgetServiceCode();
}

void ctlProtect::cmdEnableServiceCode_Click() {
    Trace("cmdEnableServiceCode_Click", "");
    if (!CommandAllowed(kMinLevel)) return;
    const DeviceWrite::Request requests[] = {{kFactoryReset, true}, {kAccessRights, false}};
    // The enable command is sent as a confirmed command, with the factory-reset path flagged true
    // and the access rights flagged false.
    write_.ConfirmedCommand(com::Variant(devcmd::kEnableServiceCode), requests, "cmdEnableServiceCode_Click", "");
}

void ctlProtect::OnProcessFinished(const std::string& processId, int32_t result) {
    // When the writer does not accept this process as its own finished run, the code is left
    // untouched.
    if (!write_.Finished(processId, result)) return;
    if (codeInTransfer_) ForgetServiceCode();
}

void ctlProtect::ForgetServiceCode() {
    // The flag drops first, so even without a context or an element the page stops waiting for the
    // run.
    codeInTransfer_ = false;
    auto context = GetDTMContext();
    if (!context) return;
    auto element = std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(kServiceCode));
    if (!element) return;
    // The transient value is set back to the element's initial value, and the change is announced
    // so the masked field is refreshed.
    element->TransientValue(element->InitialValue());
    context->Parameters()->NotifyChanged(element, "");
}

}  // namespace QDV730DTM
