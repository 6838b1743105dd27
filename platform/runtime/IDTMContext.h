#pragma once
// The runtime's central object of one DTM instance. The DTM object creates it, initialises it
// with itself, its data model, its communication object and its function manager, and every
// other part of the DTM reaches the runtime's services through it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IDTMContext : virtual com::Object {
    // Wires the instance: dtm is the DTM object (held weakly), the others are held.
    virtual void Init(const com::ObjectPtr& dtm, const std::shared_ptr<IPrivateDataModel>& dataModel,
                      const std::shared_ptr<ICommObject>& commObject,
                      const std::shared_ptr<IPrivateFunctions>& functions) = 0;
    // The DTM object given to Init (nullptr once it is gone).
    virtual com::ObjectPtr Dtm() const = 0;

    // A component whose data is saved and loaded with the instance data (after the elements
    // and channels). typeName names it in the property bag.
    virtual void RegisterComponent(const std::shared_ptr<IPersistComponent>& component, const std::string& typeName,
                                   const com::Variant& option1 = {}, const com::Variant& option2 = {}) = 0;
    // Loads the elements, the channels and the registered components from the bag.
    virtual void ReadFromPropBag(com::PropertyBag& bag) = 0;
    // Saves the elements, the channels, the registered components and the device identity.
    virtual void WriteToPropBag(com::PropertyBag& bag) = 0;

    virtual std::string SystemTag() const = 0;
    virtual void SystemTag(const std::string& value) = 0;
    // The frame object given by IDtm.Environment, as its IDtmEvents (nullptr: none).
    virtual std::shared_ptr<FDT::IDtmEvents> DTMEvents() const = 0;
    virtual void DTMEvents(const com::ObjectPtr& frame) = 0;
    // The same frame object as its IFrameContainer (nullptr when it does not offer it).
    virtual std::shared_ptr<FDT::IFrameContainer> FrameContainer() const = 0;

    // The instance's identity (persisted with the instance data).
    virtual std::shared_ptr<IDeviceIdentity> DeviceIdentity() const = 0;
    // The identity the instance was created for (IDtm.InitNew).
    virtual std::shared_ptr<IDeviceIdentity> DeviceType() const = 0;
    virtual void DeviceType(const std::shared_ptr<IDeviceIdentity>& value) = 0;
    virtual std::shared_ptr<IUserInformation> User() const = 0;
    virtual std::shared_ptr<IParameters> Parameters() const = 0;
    virtual std::shared_ptr<IGUIManager> GUIs() const = 0;
    virtual std::shared_ptr<ICommunicationManager> Communication() const = 0;
    virtual std::shared_ptr<IOnlineProcess> OnlineProcess() const = 0;
    virtual std::shared_ptr<IParameterXml> ParameterXml() const = 0;
    virtual std::shared_ptr<IXmlHelper> XmlHelper() const = 0;
    virtual std::shared_ptr<ILanguageDictionary> Dictionary() const = 0;
    // The function manager given to Init.
    virtual std::shared_ptr<IPrivateFunctions> Functions() const = 0;

    // A holder object of the DTM's own (reached late-bound by name).
    virtual com::ObjectPtr State() const = 0;
    virtual void State(const com::ObjectPtr& value) = 0;
    // Whether the instance may show dialogs of its own.
    virtual bool PrivateDialogEnabled() const = 0;
    virtual void PrivateDialogEnabled(bool value) = 0;

    // The host's prompt; nullptr falls back to the frame object when it offers IPrompt.
    virtual std::shared_ptr<IPrompt> Prompt() const = 0;
    virtual void Prompt(const std::shared_ptr<IPrompt>& value) = 0;
    // Shows an error text to the user: to the prompt; without one, to the frame as an error
    // message (IDtmEvents).
    virtual void ShowError(const std::string& text) = 0;
    // Tells the user texts of one answer that echo texts from outside, all at once: to the prompt,
    // which shows each echo as it shows echoes; without one, to the frame as error messages
    // (IDtmEvents), one a text, in words.
    virtual void ShowTexts(std::vector<UserText> texts) = 0;
    // A message box; returns the answer (msgbox::Yes ...). Without a prompt the default button, and
    // the frame hears the text as an error message (IDtmEvents), a question with the answer taken.
    virtual int32_t MsgBox(const std::string& text, int32_t style = 0, const std::string& title = {},
                           const std::string& helpFile = {}, int32_t helpContext = 0) = 0;
    // Tells the host what became of a command of the user (IPrompt::ReportCommand). Without a
    // prompt the frame hears only the end's notes and its verdict, as error messages (IDtmEvents),
    // one a note, the verdict last.
    virtual void ReportCommand(const CommandReport& report) = 0;
    // The dictionary text of a key (section "keys", attribute "text"); the key itself when missing.
    virtual std::string GetText(const std::string& key) = 0;
};

}  // namespace PXKRT02
