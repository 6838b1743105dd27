/*
 * Binds one parameter field of a page to one data element. InitLink resolves the field's tag and
 * connects to the field's events, which drive onEvent; UpdateParameter copies the element's value
 * and status into the field, and HandleParameterChange commits what the user typed. A command
 * field starts an online parameter write instead, tracked in command_ until OnProcessFinished or
 * TerminateLink. TerminateLink commits a pending edit and drops every reference, after which
 * InitLink may bind again. Most methods return early while element_ is null, which is also what a
 * tag the device lacks leaves behind.
 */
#include "pages/common/clsParamLink.h"

#include "core/Conversions.h"
#include "core/PlatformHelpers.h"
#include "core/Trace.h"
#include "core/TransferOnce.h"
#include "datamodel/PendingWrites.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsDataModel.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "pages/common/BitTexts.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParamHelp.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/IUserInformation.h"

namespace QDV730DTM {

namespace {

// Fore color given to both the label and the value of an optional element's field.
constexpr int32_t kGrayText = static_cast<int32_t>(0x80000011);
// A unit code that, on either side, turns off the conversion of range limits in the range tip.
constexpr int32_t kNoUnitConversion = 1998;

// The search resumes after the inserted text, so a replacement that contains what is not expanded
// again.
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}

// Empty and null variants read as "" instead of being converted.
std::string plain(const com::Variant& v) { return v.isEmpty() || v.isNull() ? std::string() : v.toString(); }

}  // namespace

clsParamLink::~clsParamLink() {
    // TerminateLink zeroes eventToken_, so an already unbound link disconnects nothing here.
    if (field_ && eventToken_) field_->ObjectEvent.disconnect(eventToken_);
}

// Only the configuration is copied. The new link holds no field, element or context and stays
// unbound until its own InitLink.
PXKCTL01::IPrivateParamLinkPtr clsParamLink::GetNewParamLink() {
    auto link = std::make_shared<clsParamLink>();
    link->index = index;
    link->channel = channel;
    link->Prefix = Prefix;
    link->bDisplayDPV1Index = bDisplayDPV1Index;
    link->bOnlineMode = bOnlineMode;
    link->holdTyped = holdTyped;
    return link;
}

PXKRT02::IPrivateDataElementPtr clsParamLink::DataElement() { return element_; }

// Placeholders are replaced in a fixed order: with index 2 and Prefix "AI", "FUNC/%d/%blk/CHANNEL"
// gives "FUNC/2/AI/CHANNEL".
std::string clsParamLink::ResolveTag(const std::string& tag) const {
    std::string t = tag;
    replaceAll(t, "%d", std::to_string(index));
    replaceAll(t, "%ch", channel);
    replaceAll(t, "%blk", Prefix);
    return t;
}

// Any missing piece or COM error falls back to the key itself, so a missing translation shows its
// key.
std::string clsParamLink::text(const std::string& key) const {
    try {
        const auto dictionary = context_ ? context_->Dictionary() : nullptr;
        const auto keys = dictionary ? dictionary->GetSection("keys") : nullptr;
        if (const auto v = keys ? PXKRT02::EntryAttribute(keys->Entry(key), "text") : std::nullopt)
            return std::string(*v);
    } catch (const com::Error&) {
    }
    return key;
}

int32_t clsParamLink::userLevel() const {
    auto user = context_ ? context_->User() : nullptr;
    // No user object gives level 0, so any element requiring a higher level is locked.
    return user ? user->UserLevel() : 0;
}

void clsParamLink::InitLink(const PXKRT02::IDTMContextPtr& context,
                            const std::shared_ptr<PXKCTL01::ctlParameter>& field,
                            const std::shared_ptr<ui::ImageList>& statusImages, const std::string&) {
    // The field is checked before the context is stored or the tag is read.
    if (!field) throw com::Error(com::err::ObjectVariableNotSet, "clsParamLink", "Object variable not set");
    context_ = context;
    const std::string tag = ResolveTag(field->parameterTag());
    auto params = context ? context->Parameters() : nullptr;
    if (!params) throw com::Error(com::err::ObjectVariableNotSet, "clsParamLink", "Object variable not set");
    // A tag this device has no element of leaves the link unbound, as its site expects.
    const auto found = params->Find(tag);
    if (!found) return;
    element_ = std::dynamic_pointer_cast<clsDataElement>(found);
    // A found element that is not a clsDataElement throws; element_ is then null and the link
    // stays unbound.
    if (!element_) throw com::Error(com::err::TypeMismatch, "clsParamLink", "Type mismatch: " + tag);
    field_ = field;
    // A text the field refused was typed for the element it showed before.
    field_->setLastTyped(ui::Typed::Taken);
    images_ = statusImages;
    // The handler holds only a weak reference, so the connection never keeps the link alive, and
    // events after its destruction are dropped.
    std::weak_ptr<clsParamLink> weak = self();
    eventToken_ = field_->ObjectEvent.connect([weak](const std::string& name, std::vector<com::Variant>& p) {
        if (auto link = weak.lock()) link->onEvent(name, p);
    });
    // chooseKind needs field_ and element_, so it runs only after both are set.
    chooseKind();
    if (element_->ParamOptional()) {
        field_->setForeColor(kGrayText);
        field_->setValueForeColor(kGrayText);
    }
    // The design-time lock is remembered so that UpdateLockedState and TerminateLink never lift
    // it.
    designerLocked_ = field_->Locked();
    if (element_->ValueType() == vt::VisibleString) {
        if (element_->ValueTypeLength() > 0) field_->setValueMaxLength(element_->ValueTypeLength());
        if (element_->bPackedCoding()) field_->setValueUpperCase(true);
    }
    // A secret is shown as a fixed mask and typed without echo.
    if (element_->Secret()) field_->setMasked(true);
    // This adds the help item at position 1, which InitLanguageDependent captions and a MenuClick
    // of 1 opens.
    field_->AddMenuItem("");
    editing_ = false;
    if (bOnlineMode) ReleaseCommandMark(*context_->Parameters(), *element_);
}

// The element's control type wins, except over a field already set up as a command. Otherwise a
// non-zero type on the field is kept, device commands become command fields, and the value type
// decides the rest; an unlisted type is traced and leaves the field's type at 0.
void clsParamLink::chooseKind() {
    const int32_t fromElement = element_->ControlType();
    if (fromElement != 0) {
        if (field_->ControlType() != PXKCTL01::ctCommand) field_->setControlType(static_cast<int16_t>(fromElement));
        return;
    }
    if (field_->ControlType() != 0) return;
    if (element_->ElementMode() & em::DeviceCommand) {
        field_->setControlType(PXKCTL01::ctCommand);
        return;
    }
    switch (element_->ValueType()) {
        case vt::Unsigned8:
            field_->setControlType(PXKCTL01::ctChoice);
            break;
        case vt::Boolean:
            field_->setControlType(PXKCTL01::ctBoolean);
            break;
        case vt::Integer16:
        case vt::Integer24:
        case vt::Integer32:
        case vt::Float:
        case vt::Double:
        case vt::DateTime:
        case vt::DateTimeReadOnly:
        case vt::DateTime17:
        case vt::VisibleString:
        case vt::Decimal:
        case vt::Unsigned32:
            field_->setControlType(PXKCTL01::ctEdit);
            break;
        default:
            WriteTrace("clsParamLink - IPrivateParamLink_InitLink", "Select Case Error !!!", context_);
    }
}

void clsParamLink::InitLanguageDependent(int32_t) {
    if (!element_) return;
    std::string description = element_->Description();
    // A 100-character description is cut to 66 characters plus " ...", 70 in all.
    if (com::len(description) > 70) description = com::left(description, 66) + " ...";
    const std::string shortcut = text("paramhelp_shortcut");
    field_->setValueToolTip(description + " (-> " + shortcut + ")");
    std::string label = element_->Label();
    // With a relative index of 12, "Flow" is shown as "12: Flow"; a negative index adds no prefix.
    if (bDisplayDPV1Index && element_->RelIndex() >= 0) label = std::to_string(element_->RelIndex()) + ": " + label;
    field_->setLabelText(label);
    field_->setValueList(element_->ValueList());
    field_->setUnitText(element_->UnitString(context_));
    // The tab character separates the item's caption from its shortcut text.
    if (field_->MenuItemCount() >= 1) field_->setMenuItemCaption(1, text("paramhelp_menuitem") + "\t" + shortcut);
    // The icon is refreshed only when a tip is already shown, so the existing tip takes the new
    // language.
    if (!field_->IconToolTip().empty()) UpdateStatusIcon();
}

// A bit-enum field on a non-string element shows and reads its value as the text of its bits.
bool clsParamLink::isBitList() const {
    return element_->ValueType() != vt::VisibleString && field_->ControlType() == PXKCTL01::ctBitEnum;
}

void clsParamLink::UpdateParameter() {
    if (!element_) return;
    auto params = context_->Parameters();
    // While the user edits an unlocked field online and the online process is absent or not busy,
    // the refresh waits for EndEdit, so the typed text is not overwritten.
    if (bOnlineMode && editing_ && !field_->Locked() && params && params->IsOnline()) {
        auto online = context_->OnlineProcess();
        if (!online || online->IsBusy() == 0) {
            refreshDeferred_ = true;  // shown at the end of the edit
            return;
        }
    }
    refreshDeferred_ = false;
    // The flags are recomputed from the held value below, so they no longer stem from typed input.
    flagsFromInput_ = false;
    UpdateLockedState();
    field_->setValueList(element_->ValueList());
    if (element_->Secret()) {
        field_->setValue(com::Variant(""));  // the field never holds a secret
    } else if (isBitList()) {
        field_->setValue(com::Variant(GetStringFromBitsEx(*element_)));
    } else {
        if (!element_->ValueFormat().empty()) field_->setValueFormat(element_->ValueFormat());
        field_->setValue(element_->TransientValue());
    }
    field_->setUnitText(element_->UnitString(context_));
    // The field is shown only when its host shows it and the element is valid.
    field_->setVisible(field_->hostVisible() && element_->Validity());
    element_->StatusFlags(CheckHeldValue());
    UpdateStatusIcon();
}

void clsParamLink::UpdateStatusIcon() {
    const int32_t flags = element_->StatusFlags();
    std::string key, tip;
    bool rangeRow = false;
    // The branches form a priority order: communication, device, range and input errors come
    // before the needed, changed and dynamic states, and those before the value's origin. Only the
    // first match sets the icon.
    if (flags & sf::CommErrorMask) {
        key = "CommErr", tip = text("paramicon_CommErr");
    } else if (flags & sf::DeviceErrorMask) {
        key = "AnyErr", tip = element_->CmdErr().empty() ? text("paramicon_AnyErr") : element_->CmdErr();
    } else if (flags & ie::OutOfRange) {
        // Tested as a bit: a text too long or a refused character (whose codes hold it) shows
        // the range icon too.
        key = "RangeErr", tip = text("paramicon_RangeErr"), rangeRow = true;
    } else if (flags & sf::InputErrorMask) {
        key = "InputErr", tip = text("paramicon_InputErr");
    } else if (flags & sf::Needed) {
        key = "Needed", tip = text("paramicon_Needed");
    } else if (flags & sf::Changed) {
        key = "Changed", tip = text("paramicon_Changed");
    } else if (flags & sf::Dynamic) {
        auto first = images_ ? images_->find("Dynamic1") : nullptr;
        // Each refresh swaps Dynamic1 and Dynamic2, so a dynamic value keeps changing its picture
        // while the cycle updates it.
        key = first && field_->StatusIcon() == first ? "Dynamic2" : "Dynamic1";
        tip = text("paramicon_Dynamic");
    } else if (element_->ParamOptional()) {
        key = "OptionalParam", tip = text("paramicon_Optional");
    } else if (element_->RequiredUserLevel() > userLevel()) {
        key = "Locked", tip = text("paramicon_Locked");
    } else if (field_->ControlType() == PXKCTL01::ctCommand) {
        key.clear(), tip.clear();
    } else if (!element_->PersistentValue().isEmpty()) {
        key = "SavedValue", tip = text("paramicon_Saved");
    } else if (!element_->DeviceValue().isEmpty()) {
        key = "OnlineValue", tip = text("paramicon_OnlineValue");
    } else {
        key = "Initial", tip = text("paramicon_Initial");
    }
    field_->setIconToolTip(tip);
    if (rangeRow) {
        const int32_t initUnit = element_->nInitUnit(), unit = element_->nTransientUnit();
        // Limits are converted only when the two units differ and neither is the no-conversion
        // code; a missing unit table leaves them as stored.
        const bool convert = initUnit != unit && initUnit != kNoUnitConversion && unit != kNoUnitConversion;
        std::shared_ptr<const clsPROFIBUSProfil3Units> units = convert ? UnitTableOf(context_) : nullptr;
        auto limitText = [&](const com::Variant& limit) {
            if (limit.isEmpty() || limit.isNull()) return std::string();
            if (units) return com::Variant(units->CalculateUnitValue(limit.toDouble(), initUnit, unit)).toString();
            return limit.toString();
        };
        com::Variant lo, hi;
        std::string t = field_->IconToolTip();
        // Each range adds one pair: a tip "Out of range" with one range 0 to 100 becomes "Out of
        // range, 0..100".
        for (int32_t i = 0; element_->GetRange(i, lo, hi); ++i) t += ", " + limitText(lo) + ".." + limitText(hi);
        field_->setIconToolTip(t);
    }
    ui::PicturePtr picture = key.empty() || !images_ ? nullptr : images_->find(key);
    // An empty key or an unknown picture falls back to "Blank"; without an image list the icon is
    // cleared.
    if (!picture && images_) picture = images_->find("Blank");
    field_->setStatusIcon(picture);
}

void clsParamLink::UpdateLockedState() {
    // A field locked at design time is never unlocked or given a hold reason here.
    if (designerLocked_) return;
    const bool running = command_ != nullptr, level = element_->RequiredUserLevel() > userLevel();
    field_->setLocked(running || level || (element_->StatusFlags() & sf::WriteProtected) != 0);
    // A write-protected value is no refusal: the field is read-only for everyone.
    field_->setHeldFor(running ? ui::Hold::Running : level ? ui::Hold::UserLevel : ui::Hold::None);
}

namespace {

// The element's status with the input and changed flags of value.
int32_t statusWith(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context, bool command,
                   const com::Variant& value, clsDataElement::ValueOrigin origin) {
    // Input-error and changed bits are cleared first, so only the value checked here can set them
    // again. Node elements keep only their other bits.
    int32_t flags = e.StatusFlags() & ~(sf::InputErrorMask | sf::Changed);
    if (e.ValueType() != vt::Node) {
        flags |= e.CalcParamErrorFlags(context, value, origin);
        // A command field gets error flags but no status flags for its value.
        if (!command) flags |= e.CalcParamStatusFlags(context, value);
    }
    return flags;
}

}  // namespace

int32_t clsParamLink::CheckControlValue(const com::Variant& value) const {
    return statusWith(*element_, context_, field_->ControlType() == PXKCTL01::ctCommand, value,
                      clsDataElement::ValueOrigin::Entered);
}

int32_t clsParamLink::CheckHeldValue() const {
    return statusWith(*element_, context_, field_->ControlType() == PXKCTL01::ctCommand, element_->TransientValue(),
                      clsDataElement::ValueOrigin::Held);
}

com::Variant clsParamLink::typedFieldValue() const {
    // A text the element's type cannot take gives a null variant, which HandleParameterChange
    // treats as an input fault.
    if (isBitList()) return GetBitsFromStringEx(plain(field_->Value()), *element_);
    return element_->GetTypedValue(field_->Value());
}

void clsParamLink::evaluateDataSetState() {
    auto params = context_->Parameters();
    // Only a data model that is a clsDataModel re-evaluates its data-set state.
    if (auto model = std::dynamic_pointer_cast<clsDataModel>(params ? params->DataModel() : nullptr))
        model->EvaluateDataSetState(context_);
}

void clsParamLink::UpdateInputFlags(int32_t mask) {
    const int32_t before = element_->StatusFlags();
    // The masked bits are cleared even for Node elements, whose flags are not recomputed.
    element_->StatusFlags(before & ~mask);
    if (element_->ValueType() != vt::Node) element_->StatusFlags(CheckControlValue(typedFieldValue()));
    if (element_->StatusFlags() != before) {
        evaluateDataSetState();
        // Set so that TerminateLink restores the flags from the held value once the field is gone.
        flagsFromInput_ = true;
        UpdateStatusIcon();
    }
}

void clsParamLink::onEvent(const std::string& name, std::vector<com::Variant>& p) {
    if (!element_) return;
    if (name == "Change") {
        // Each keystroke clears transfer errors and the needed flag and re-checks the text being
        // typed.
        UpdateInputFlags(sf::TransferErrorMask | sf::Needed);
    } else if (name == "Click") {
        UpdateInputFlags(sf::TransferErrorMask | sf::Needed);
        if (field_->ControlType() == PXKCTL01::ctCommand) {
            std::string question = text("exec_this_cmd_now");
            replaceAll(question, "%1", field_->LabelText());
            using namespace PXKRT02::msgbox;
            // The second button, No, is the default, so pressing Enter does not start the command.
            if (context_->MsgBox(question, YesNo | Question | DefaultButton2) != Yes) {
                ReportDeclined(context_);
                return;
            }
        }
        HandleParameterChange();
    } else if (name == "StartEdit") {
        // An edit starts only on an unlocked field, so ValidateParameter never commits from a
        // locked one.
        editing_ = !field_->Locked();
        UpdateInputFlags(sf::Needed);
    } else if (name == "EndEdit") {
        editing_ = false;
        if (!p.empty() && p[0].toBool()) HandleParameterChange();
        // A refresh held back during the edit runs only after the commit, so the field shows the
        // element as committed.
        if (refreshDeferred_) UpdateParameter();
    } else if (name == "MenuClick") {
        if (!p.empty() && p[0].toLong() == 1) ShowParamHelp();
    } else if (name == "KeyDown") {
        // When p[0] is 112 and p[1] is 1, the key is swallowed by zeroing p[0], which the field
        // receives back by reference, and help is shown.
        if (p.size() >= 2 && p[0].toLong() == 112 && p[1].toLong() == 1) {
            p[0] = com::Variant(int16_t(0));  // consumed
            ShowParamHelp();
        }
    } else {
        WriteTrace("clsParamLink - m_ParamCtl_ObjectEvent", "Select Case Error !!! " + name, context_);
    }
}

void clsParamLink::HandleParameterChange() {
    if (!element_) return;
    const bool command = field_->ControlType() == PXKCTL01::ctCommand;
    if (field_->Locked()) {
        // A command field is locked while its command runs or when the user may not give it.
        if (command)
            ReportRefused(context_, !command_ ? PXKRT02::CommandReport::Cause::UserLevel
                                              : PXKRT02::CommandReport::Cause::Running);
        return;
    }
    if (command) {
        startCommand();
        return;
    }
    const com::Variant value = typedFieldValue();
    // A text the type cannot take, or one that already raised an input error, is marked on the
    // field and the element is left as it was.
    if (value.isNull() || (element_->StatusFlags() & sf::InputErrorMask)) {
        field_->setLastTyped(inputFault(value));
        return;
    }
    // What the user typed stays the element's value until it is sent or given back, even where
    // it equals the value held: a read answered meanwhile must not put the device's value in its
    // place. On a page that writes by its own buttons it goes to the device or nowhere.
    const bool same = IsVariantEqual(value, element_->TransientValue());
    auto params = context_->Parameters();
    // When an online page's holdTyped takes the value, the element is left untouched here, but a
    // changed value is still announced below.
    if (!bOnlineMode || !holdTyped || !holdTyped(element_, value)) {
        // An edit of the project, even of the value held: a value another page set and has not
        // sent is no longer given back over it.
        ProjectEdited(*params, *element_);
        if (bOnlineMode) element_->SetStatusFlag(sf::CommandInProgress);
        if (!same) element_->TransientValue(value);
    }
    // An unchanged value still counts as a project edit but sends no notification.
    if (same) return;
    // The depth is raised around the notification, so a ValidateParameter reached from inside it
    // does not commit again; on an exception it is lowered before rethrowing.
    ++notifyDepth_;
    try {
        params->NotifyChanged(element_, "");
    } catch (...) {
        --notifyDepth_;
        throw;
    }
    --notifyDepth_;
    try {
        OnParamLinkChange(element_, params);
    } catch (const com::Error& e) {
        // Errors after the commit do not undo it; they only show an internal error with their
        // number and description.
        context_->ShowError("Internal Error at PostEditParameter\r\n#" + std::to_string(e.number()) + ": " +
                            e.description());
    }
}

ui::Typed clsParamLink::inputFault(const com::Variant& typed) const {
    // Only an exact single input-error code maps directly; a combination of bits falls through to
    // the checks below.
    switch (element_->StatusFlags() & sf::InputErrorMask) {
        case ie::OutOfRange:
            return ui::Typed::OutOfRange;
        case ie::TooLong:
            return ui::Typed::TooLong;
        case ie::CharNotAllowed:
            return ui::Typed::Character;
        default:
            break;
    }
    // No value could be read from the text: in a string, a character no device code holds; in
    // a number, one its type cannot hold (1e40 in a float, 2.5 in a whole number) or no number at all.
    if (element_->ValueType() == vt::VisibleString) return ui::Typed::Character;
    if (!typed.isNull() || !IsNumericValueType(element_->ValueType())) return ui::Typed::Unreadable;
    const com::Variant entered = field_->Value();
    // A non-string entry that is numeric is treated as out of range for its type; anything else is
    // unreadable.
    if (!entered.isString()) return com::isNumeric(entered) ? ui::Typed::OutOfRange : ui::Typed::Unreadable;
    double d = 0;
    switch (ReadEnteredNumber(element_->ValueType(), entered.asString(), d)) {
        case EnteredNumber::Unreadable:
            return ui::Typed::Unreadable;
        case EnteredNumber::NotWhole:
            return ui::Typed::NotWhole;
        case EnteredNumber::Taken:
        case EnteredNumber::OutOfRange:
            break;
    }
    // A text read as a number but not taken, or reported out of range, ends as OutOfRange.
    return ui::Typed::OutOfRange;
}

void clsParamLink::startCommand() {
    using Cause = PXKRT02::CommandReport::Cause;
    // Only one command runs per link at a time.
    if (command_) {
        RefuseCommand(context_, Cause::Running, text("command_already_active"), PXKRT02::msgbox::OKOnly);
        return;
    }
    const std::string processId = NewGuidString(false);
    // The field is locked before the write starts, so a second click meanwhile is refused as
    // locked.
    field_->setLocked(true);
    auto online = context_->OnlineProcess();
    if (!online || !online->StartParameterWrite(processId, element_->Name(), self())) {
        // A failed start lifts the lock again unless another reason keeps it.
        UpdateLockedState();
        RefuseCommand(context_, Cause::NoConnection, text("cmderr_not_connected"), PXKRT02::msgbox::OKOnly);
        return;
    }
    command_ = std::make_unique<PXKRT02::CommandRun>(PXKRT02::CommandRun::Begin(context_, processId));
    UpdateLockedState();  // held for the running command
}

void clsParamLink::OnProcessFinished(const std::string& processId, int32_t result) {
    // Finishes for any other process id are ignored.
    if (!command_ || !IsSameText(command_->id(), processId)) return;
    // The field tells nothing of the end; the frame learns it.
    command_->End(command_->ByWrites(result).end);
    command_.reset();
    // The lock is recomputed only while the link is still bound.
    if (element_) UpdateLockedState();
}

void clsParamLink::ValidateParameter() {
    // Commits only a running edit, never from inside a notification and never for a command field.
    if (editing_ && notifyDepth_ == 0 && field_ && field_->ControlType() != PXKCTL01::ctCommand)
        HandleParameterChange();
}

void clsParamLink::TerminateLink() {
    if (!element_) return;
    if (bOnlineMode) ReleaseCommandMark(*context_->Parameters(), *element_);
    // The pending edit is committed while element_ and field_ are still set.
    ValidateParameter();
    // Flags left by a refused text are reset from the held value, so they do not outlive the
    // field.
    if (flagsFromInput_) {
        const int32_t before = element_->StatusFlags();
        element_->StatusFlags(CheckHeldValue());
        if (element_->StatusFlags() != before) evaluateDataSetState();
    }
    if (command_) {
        if (auto online = context_->OnlineProcess()) online->CancelProcess(command_->id());
        command_.reset();  // ends as Closed
    }
    if (!designerLocked_) field_->setLocked(false);
    field_->RemoveMenuItems();
    // The token is zeroed after the disconnect, so the destructor does not disconnect a second
    // time.
    if (eventToken_) field_->ObjectEvent.disconnect(eventToken_);
    eventToken_ = 0;
    element_.reset();
    field_.reset();
    images_.reset();
    // With every reference dropped, the link is unbound and InitLink may bind it again.
    context_.reset();
}

void clsParamLink::ShowParamHelp() {
    try {
        ui::UserControl* page = field_->page();
        if (!page) return;
        // The help pane is asked of the page that hosts the field, through COM dispatch.
        com::Variant pane = com::invoke(page->shared_from_this(), "GetParamHelpCtl");
        auto help = pane.isObject() ? pane.toObject<PXKCTL01::ctlParamHelp>() : nullptr;
        if (!help) return;
        // An element without help text shows its description.
        help->setHelpText(element_->Help().empty() ? element_->Description() : element_->Help());
        help->Show(field_->hWnd());
    } catch (const com::Error&) {
        // help is a convenience: a page without a pane simply shows none
    }
}

}  // namespace QDV730DTM
