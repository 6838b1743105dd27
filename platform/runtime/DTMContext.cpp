/*
 * DTMContext gathers one instance's runtime pieces and routes its persistence and user messages.
 * Init stores the DTM, data model, communication object and functions, builds the parameters and
 * GUI manager, then asks RuntimeFactory for each optional service, creating only those whose
 * creator is registered. ReadFromPropBag and WriteToPropBag walk the elements, then the channels,
 * then the registered components. Messages go to a prompt (the context's own, else the frame's),
 * and without one fall back to the frame's error-message events, whose interface is looked up once
 * per frame object. Init must run first, since the other methods do little or nothing while
 * parameters_ is null.
 */
#include "platform/runtime/DTMContext.h"

#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/GUIManager.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/Parameters.h"
#include "platform/runtime/RuntimeFactory.h"

namespace PXKRT02 {

void DTMContext::Init(const com::ObjectPtr& dtm, const std::shared_ptr<IPrivateDataModel>& dataModel,
                      const std::shared_ptr<ICommObject>& commObject,
                      const std::shared_ptr<IPrivateFunctions>& functions) {
    auto self = com::self<IDTMContext>(this);
    dtm_ = dtm;
    dataModel_ = dataModel;
    commObject_ = commObject;
    functions_ = functions;

    // Parameters must exist before the channels creator runs below, because SetChannels hands the
    // channels to parameters_ and would otherwise only give them the context.
    parameters_ = std::make_shared<PXKRT02::Parameters>(self);
    parameters_->SetDataModel(dataModel);
    guis_ = std::make_shared<GUIManager>(self);
    guis_->SetDataModel(dataModel);

    const auto& f = RuntimeFactory::instance();
    if (f.xmlHelper) xmlHelper_ = f.xmlHelper(self);
    if (f.dictionary) dictionary_ = f.dictionary(self);
    if (f.deviceIdentity) deviceIdentity_ = f.deviceIdentity(self);
    if (f.user) user_ = f.user(self);
    if (f.parameterXml) parameterXml_ = f.parameterXml(self);
    if (f.channels) SetChannels(f.channels(self));
    // The communication manager gets the same communication object passed to Init.
    if (f.communication) communication_ = f.communication(self, commObject);
    if (f.onlineProcess) onlineProcess_ = f.onlineProcess(self);
}

void DTMContext::SetChannels(std::shared_ptr<IChannels> v) {
    // The channels get the context as a weak_ptr, so they do not hold it alive.
    if (v) v->Context(std::weak_ptr<IDTMContext>(com::self<IDTMContext>(this)));
    if (parameters_) parameters_->SetChannels(std::move(v));
}

std::shared_ptr<IParameters> DTMContext::Parameters() const { return parameters_; }

std::shared_ptr<IGUIManager> DTMContext::GUIs() const { return guis_; }

void DTMContext::RegisterComponent(const std::shared_ptr<IPersistComponent>& component, const std::string& typeName,
                                   const com::Variant&, const com::Variant&) {
    // A null component throws; registering the same component again only replaces its type name,
    // so each component is stored once.
    if (!component) throw com::Error(com::err::ObjectVariableNotSet, "DTMContext");
    for (auto& c : components_)
        if (c.component == component) {
            c.typeName = typeName;
            return;
        }
    components_.push_back({component, typeName});
}

void DTMContext::DeviceType(const std::shared_ptr<IDeviceIdentity>& value) {
    deviceType_ = value;
    // A null identity, or no parameters yet, is stored without initialising anything; channels are
    // indexed 1 to Count, and empty slots are skipped.
    if (!value || !parameters_) return;
    auto self = com::self<IDTMContext>(this);
    for (const auto& e : parameters_->Elements()) e->InitNew(self);
    if (auto channels = parameters_->Channels())
        for (int32_t i = 1; i <= channels->Count(); ++i)
            if (auto ch = channels->Item(i)) ch->InitNew(self);
}

void DTMContext::ReadFromPropBag(com::PropertyBag& bag) {
    auto self = com::self<IDTMContext>(this);
    if (!parameters_) return;
    // One bulk change: the data model re-validates the loaded set once at the end and the pages
    // redraw once.
    parameters_->BeginUpdate();
    try {
        for (const auto& e : parameters_->Elements()) e->ReadFromPropBag(bag, self);
        if (auto channels = parameters_->Channels()) {
            channels->ReadFromPropBag(bag);
            for (int32_t i = 1; i <= channels->Count(); ++i)
                if (auto ch = channels->Item(i)) ch->ReadFromPropBag(bag, self);
        }
        for (const auto& c : components_) c.component->ReadFromPropBag(bag);
    } catch (...) {
        parameters_->AbandonUpdate();
        throw;
    }
    parameters_->EndUpdate();
}

void DTMContext::WriteToPropBag(com::PropertyBag& bag) {
    auto self = com::self<IDTMContext>(this);
    if (parameters_) {
        // An element writes its value, unit and flags; the rest is a few dozen names.
        bag.reserve(bag.size() + static_cast<size_t>(parameters_->Count()) * 3 + 64);
        for (const auto& e : parameters_->Elements()) e->WriteToPropBag(bag, self);
        if (auto channels = parameters_->Channels()) {
            channels->WriteToPropBag(bag);
            for (int32_t i = 1; i <= channels->Count(); ++i)
                if (auto ch = channels->Item(i)) ch->WriteToPropBag(bag, self);
        }
    }
    for (const auto& c : components_) c.component->WriteToPropBag(bag);
    // The identity is written here and read back by the DTM itself before its model exists.
    if (auto identity = com::query<IPersistComponent>(deviceIdentity_)) identity->WriteToPropBag(bag);
}

std::shared_ptr<FDT::IDtmEvents> DTMContext::DTMEvents() const {
    // Asked for on every transaction (progress): the query is made once for each frame object.
    auto frame = frame_.lock();
    if (!frame) return nullptr;
    // The cache is keyed by the frame object's identity: a different frame triggers a new query,
    // while the same frame reuses the stored result.
    if (eventsOf_.lock() != frame) {
        eventsOf_ = frame;
        events_ = com::query<FDT::IDtmEvents>(frame);
    }
    return events_.lock();
}

std::shared_ptr<FDT::IFrameContainer> DTMContext::FrameContainer() const {
    return com::query<FDT::IFrameContainer>(frame_.lock());
}

std::shared_ptr<IPrompt> DTMContext::activePrompt() const {
    // A prompt set on the context takes precedence over one the frame offers.
    if (prompt_) return prompt_;
    return com::query<IPrompt>(frame_.lock());
}

// A frame that offers no prompt hears what the instance tells its user through its error
// messages, as every FDT frame does.
void DTMContext::tellFrame(const std::string& text) {
    if (auto events = DTMEvents()) events->OnErrorMessage(SystemTag(), text);
}

void DTMContext::ShowError(const std::string& text) {
    if (auto p = activePrompt())
        p->ShowError(text);
    else
        tellFrame(text);
}

void DTMContext::ShowTexts(std::vector<UserText> texts) {
    // An empty list shows nothing; without a prompt, each text is sent to the frame separately as
    // plain text.
    if (texts.empty()) return;
    if (auto p = activePrompt()) {
        p->ShowTexts(std::move(texts));
        return;
    }
    for (const UserText& text : texts) tellFrame(text.plain());
}

int32_t DTMContext::MsgBox(const std::string& text, int32_t style, const std::string& title, const std::string&,
                           int32_t) {
    if (auto p = activePrompt()) return p->MsgBox(text, style, title);
    // Nobody can be asked: the box's default answer stands, and the frame hears what was asked
    // and what was taken for it.
    const int32_t answer = msgbox::defaultAnswer(style);
    // A single-button box asks nothing, so only its text is passed on; with more buttons the frame
    // also learns which default answer was taken.
    if (msgbox::buttons(style).size() == 1)
        tellFrame(text);
    else
        tellFrame(text + " Not asked: the frame cannot ask its user, so the default answer " +
                  msgbox::answerName(answer) + " was taken.");
    return answer;
}

void DTMContext::ReportCommand(const CommandReport& report) {
    if (auto p = activePrompt()) {
        p->ReportCommand(report);
        return;
    }
    // The verdict says the answers not taken itself, after the rest of what the end tells.
    for (const CommandReport::Note& note : report.notes)
        if (report.verdict.empty() || !note.notTaken) tellFrame(note.text.plain());
    if (!report.verdict.empty()) tellFrame(report.verdict);
}

std::string DTMContext::GetText(const std::string& key) {
    if (dictionary_) {
        // The key is looked up in the dictionary's "text" column; a missing dictionary, a
        // non-string or an empty value returns the key itself.
        const com::Variant v = dictionary_->GetValue(com::Variant("keys"), key, "text");
        if (v.isString() && !v.asString().empty()) return v.asString();
    }
    return key;
}

}  // namespace PXKRT02
