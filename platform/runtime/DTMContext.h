#pragma once
// The runtime's DTM context. It owns the parameter collection and the page registry, holds the
// services of the other parts of the runtime (made through RuntimeFactory at Init, or plugged in
// with the setters below), and runs the persistence of the instance data.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/IDTMContext.h"

namespace PXKRT02 {

class Parameters;
class GUIManager;

class DTMContext : public IDTMContext {
  public:
    DTMContext() = default;

    std::string typeName() const override { return "DTMContext"; }

    void Init(const com::ObjectPtr& dtm, const std::shared_ptr<IPrivateDataModel>& dataModel,
              const std::shared_ptr<ICommObject>& commObject,
              const std::shared_ptr<IPrivateFunctions>& functions) override;
    com::ObjectPtr Dtm() const override { return dtm_.lock(); }

    void RegisterComponent(const std::shared_ptr<IPersistComponent>& component, const std::string& typeName,
                           const com::Variant& option1 = {}, const com::Variant& option2 = {}) override;
    void ReadFromPropBag(com::PropertyBag& bag) override;
    void WriteToPropBag(com::PropertyBag& bag) override;

    std::string SystemTag() const override { return systemTag_; }
    void SystemTag(const std::string& value) override { systemTag_ = value; }
    std::shared_ptr<FDT::IDtmEvents> DTMEvents() const override;
    // Held weakly: the frame owns the DTM, which owns this context.
    void DTMEvents(const com::ObjectPtr& frame) override { frame_ = frame; }
    std::shared_ptr<FDT::IFrameContainer> FrameContainer() const override;

    std::shared_ptr<IDeviceIdentity> DeviceIdentity() const override { return deviceIdentity_; }
    std::shared_ptr<IDeviceIdentity> DeviceType() const override { return deviceType_; }
    // Storing the device type is the last step of preparing a new instance: the data set then
    // starts from its initial values.
    void DeviceType(const std::shared_ptr<IDeviceIdentity>& value) override;
    std::shared_ptr<IUserInformation> User() const override { return user_; }
    std::shared_ptr<IParameters> Parameters() const override;
    std::shared_ptr<IGUIManager> GUIs() const override;
    std::shared_ptr<ICommunicationManager> Communication() const override { return communication_; }
    std::shared_ptr<IOnlineProcess> OnlineProcess() const override { return onlineProcess_; }
    std::shared_ptr<IParameterXml> ParameterXml() const override { return parameterXml_; }
    std::shared_ptr<IXmlHelper> XmlHelper() const override { return xmlHelper_; }
    std::shared_ptr<ILanguageDictionary> Dictionary() const override { return dictionary_; }
    std::shared_ptr<IPrivateFunctions> Functions() const override { return functions_; }

    com::ObjectPtr State() const override { return state_; }
    void State(const com::ObjectPtr& value) override { state_ = value; }
    bool PrivateDialogEnabled() const override { return privateDialogEnabled_; }
    void PrivateDialogEnabled(bool value) override { privateDialogEnabled_ = value; }

    std::shared_ptr<IPrompt> Prompt() const override { return prompt_; }
    void Prompt(const std::shared_ptr<IPrompt>& value) override { prompt_ = value; }
    void ShowError(const std::string& text) override;
    void ShowTexts(std::vector<UserText> texts) override;
    int32_t MsgBox(const std::string& text, int32_t style = 0, const std::string& title = {},
                   const std::string& helpFile = {}, int32_t helpContext = 0) override;
    void ReportCommand(const CommandReport& report) override;
    std::string GetText(const std::string& key) override;

    // The data model and communication object given to Init.
    std::shared_ptr<IPrivateDataModel> DataModel() const { return dataModel_; }
    std::shared_ptr<ICommObject> CommObject() const { return commObject_; }

    // Plugging services in (tests, or parts that land later than this context was made).
    void SetDictionary(std::shared_ptr<ILanguageDictionary> v) { dictionary_ = std::move(v); }
    void SetDeviceIdentity(std::shared_ptr<IDeviceIdentity> v) { deviceIdentity_ = std::move(v); }
    void SetUser(std::shared_ptr<IUserInformation> v) { user_ = std::move(v); }
    void SetXmlHelper(std::shared_ptr<IXmlHelper> v) { xmlHelper_ = std::move(v); }
    void SetParameterXml(std::shared_ptr<IParameterXml> v) { parameterXml_ = std::move(v); }
    void SetCommunication(std::shared_ptr<ICommunicationManager> v) { communication_ = std::move(v); }
    void SetOnlineProcess(std::shared_ptr<IOnlineProcess> v) { onlineProcess_ = std::move(v); }
    void SetChannels(std::shared_ptr<IChannels> v);

  private:
    struct Component {
        std::shared_ptr<IPersistComponent> component;
        std::string typeName;
    };

    std::shared_ptr<IPrompt> activePrompt() const;
    void tellFrame(const std::string& text);

    std::weak_ptr<com::Object> dtm_;
    std::shared_ptr<IPrivateDataModel> dataModel_;
    std::shared_ptr<ICommObject> commObject_;
    std::shared_ptr<IPrivateFunctions> functions_;
    std::shared_ptr<PXKRT02::Parameters> parameters_;
    std::shared_ptr<GUIManager> guis_;
    std::shared_ptr<ILanguageDictionary> dictionary_;
    std::shared_ptr<IDeviceIdentity> deviceIdentity_;
    std::shared_ptr<IDeviceIdentity> deviceType_;
    std::shared_ptr<IUserInformation> user_;
    std::shared_ptr<IXmlHelper> xmlHelper_;
    std::shared_ptr<IParameterXml> parameterXml_;
    std::shared_ptr<ICommunicationManager> communication_;
    std::shared_ptr<IOnlineProcess> onlineProcess_;
    std::vector<Component> components_;
    std::string systemTag_;
    std::weak_ptr<com::Object> frame_;
    mutable std::weak_ptr<com::Object> eventsOf_;  // the frame events_ was asked of
    mutable std::weak_ptr<FDT::IDtmEvents> events_;
    com::ObjectPtr state_;
    std::shared_ptr<IPrompt> prompt_;
    bool privateDialogEnabled_ = true;
};

}  // namespace PXKRT02
