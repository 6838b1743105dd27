#pragma once
// A minimal runtime around data elements: a parameter collection by name, a data model that
// owns a unit table, a user level, a scripted prompt. Everything the elements do not use does nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/IUserInformation.h"
#include "tests/support/QuietDataModel.h"
#include "tests/support/ScriptedPrompt.h"

namespace fake {

using namespace PXKRT02;

struct FakeModel : testsupport::QuietDataModel, QDV730DTM::IUnitTableOwner {
    std::shared_ptr<QDV730DTM::clsPROFIBUSProfil3Units> units = std::make_shared<QDV730DTM::clsPROFIBUSProfil3Units>();

    std::shared_ptr<QDV730DTM::clsPROFIBUSProfil3Units> PROFIBUSProfil3Units() const override { return units; }
};

struct FakeParameters : IParameters {
    std::map<std::string, IPrivateDataElementPtr> items;
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>();

    void Clear() override { items.clear(); }
    void Add(const IPrivateDataElementPtr& e, const com::Variant&, const com::Variant&) override {
        items[e->Name()] = e;
    }
    IPrivateDataElementPtr Item(const std::string& name) const override {
        auto e = Find(name);
        if (!e) throw com::Error(com::err::InvalidProcedureCall, "Parameters");
        return e;
    }
    IPrivateDataElementPtr Find(const std::string& name) const override {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second;
    }
    int32_t Count() const override { return static_cast<int32_t>(items.size()); }
    std::vector<IPrivateDataElementPtr> Elements() const override {
        std::vector<IPrivateDataElementPtr> v;
        for (auto& [k, e] : items) v.push_back(e);
        return v;
    }
    std::vector<IPrivateDataElementPtr> GetChildren(const std::string&) const override { return {}; }
    std::shared_ptr<IPrivateDataModel> DataModel() const override { return model; }
    std::shared_ptr<IChannels> Channels() const override { return nullptr; }
    bool IsModelCreated() const override { return !items.empty(); }
    void NotifyChanged(const IPrivateDataElementPtr&, const std::string&) override {}
    int32_t DataSetState() const override { return 0; }
    void DataSetState(int32_t) override {}
    int32_t LockState() const override { return 0; }
    void LockState(int32_t) override {}
    bool IsOnline() const override { return false; }
    void IsOnline(bool) override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
    bool IsUpdating() const override { return false; }
    void OnLockDataSet(const std::string&, const std::string&) override {}
    bool OnUnlockDataSet(const std::string&, const std::string&) override { return true; }
    void OnParameterChanged(const std::string&, const std::string&) override {}
    void OnChildParameterChanged(const std::string&) override {}
};

struct FakeUser : IUserInformation {
    int32_t level = userlevel::Operator;
    std::string name;
    int32_t UserLevel() const override { return level; }
    const std::string& UserName() const override { return name; }
    bool SetUserInformation(const std::string&, const IDTMContextPtr&) override { return false; }
};

struct Context : IDTMContext {
    std::shared_ptr<FakeParameters> parameters = std::make_shared<FakeParameters>();
    std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
    std::shared_ptr<IXmlHelper> xmlHelper;
    std::shared_ptr<testsupport::ScriptedPrompt> prompt = std::make_shared<testsupport::ScriptedPrompt>();

    void Init(const com::ObjectPtr&, const std::shared_ptr<IPrivateDataModel>&, const std::shared_ptr<ICommObject>&,
              const std::shared_ptr<IPrivateFunctions>&) override {}
    com::ObjectPtr Dtm() const override { return nullptr; }
    void RegisterComponent(const std::shared_ptr<IPersistComponent>&, const std::string&, const com::Variant&,
                           const com::Variant&) override {}
    void ReadFromPropBag(com::PropertyBag&) override {}
    void WriteToPropBag(com::PropertyBag&) override {}
    std::string SystemTag() const override { return {}; }
    void SystemTag(const std::string&) override {}
    std::shared_ptr<FDT::IDtmEvents> DTMEvents() const override { return nullptr; }
    void DTMEvents(const com::ObjectPtr&) override {}
    std::shared_ptr<FDT::IFrameContainer> FrameContainer() const override { return nullptr; }
    std::shared_ptr<IDeviceIdentity> DeviceIdentity() const override { return nullptr; }
    std::shared_ptr<IDeviceIdentity> DeviceType() const override { return nullptr; }
    void DeviceType(const std::shared_ptr<IDeviceIdentity>&) override {}
    std::shared_ptr<IUserInformation> User() const override { return user; }
    std::shared_ptr<IParameters> Parameters() const override { return parameters; }
    std::shared_ptr<IGUIManager> GUIs() const override { return nullptr; }
    std::shared_ptr<ICommunicationManager> Communication() const override { return nullptr; }
    std::shared_ptr<IOnlineProcess> OnlineProcess() const override { return nullptr; }
    std::shared_ptr<IParameterXml> ParameterXml() const override { return nullptr; }
    std::shared_ptr<IXmlHelper> XmlHelper() const override { return xmlHelper; }
    std::shared_ptr<ILanguageDictionary> Dictionary() const override { return nullptr; }
    std::shared_ptr<IPrivateFunctions> Functions() const override { return nullptr; }
    com::ObjectPtr State() const override { return nullptr; }
    void State(const com::ObjectPtr&) override {}
    bool PrivateDialogEnabled() const override { return false; }
    void PrivateDialogEnabled(bool) override {}
    std::shared_ptr<IPrompt> Prompt() const override { return prompt; }
    void Prompt(const std::shared_ptr<IPrompt>&) override {}
    void ShowError(const std::string& text) override { prompt->ShowError(text); }
    void ShowTexts(std::vector<PXKRT02::UserText> texts) override { prompt->ShowTexts(std::move(texts)); }
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title, const std::string&,
                   int32_t) override {
        return prompt->MsgBox(text, style, title);
    }
    void ReportCommand(const PXKRT02::CommandReport& report) override { prompt->ReportCommand(report); }
    std::string GetText(const std::string& key) override { return key; }

    // Adds an element to the collection and returns it.
    std::shared_ptr<QDV730DTM::clsDataElement> add(const std::string& name, int32_t valueType) {
        auto e = std::make_shared<QDV730DTM::clsDataElement>();
        e->Name(name);
        e->ValueType(valueType);
        parameters->Add(e, {}, {});
        return e;
    }
};

}  // namespace fake
