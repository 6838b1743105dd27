#pragma once
// Small stand-ins for what the DTM puts behind the runtime's private interfaces: elements with
// plain fields, a data model whose rules are scripted per element name, and pages that log
// what the runtime calls on them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/ScriptedPrompt.h"

namespace standins {

using namespace PXKRT02;

class Element : public IPrivateDataElement {
  public:
    explicit Element(std::string name, com::Variant value = {})
        : name_(std::move(name)), transient_(std::move(value)) {}

    const std::string& Name() const override { return name_; }
    void Name(const std::string& v) override { name_ = v; }
    int32_t ValueType() const override { return valueType_; }
    void ValueType(int32_t v) override { valueType_ = v; }
    int32_t ValueTypeLength() const override { return 0; }
    void ValueTypeLength(int32_t) override {}
    int32_t StatusFlags() const override { return flags_; }
    void StatusFlags(int32_t v) override { flags_ = v; }
    int32_t ElementMode() const override { return mode_; }
    void ElementMode(int32_t v) override { mode_ = v; }
    com::Variant TransientValue() const override { return transient_; }
    void TransientValue(const com::Variant& v) override { transient_ = v; }
    com::Variant PersistentValue() const override { return persistent_; }
    void PersistentValue(const com::Variant& v) override { persistent_ = v; }
    com::Variant DeviceValue() const override { return device_; }
    void DeviceValue(const com::Variant& v) override { device_ = v; }
    bool InitNew(const IDTMContextPtr&) override {
        ++initNewCalls;
        return true;
    }
    bool ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr&) override {
        if (failOnLoad) throw com::Error(com::err::TypeMismatch, "Element", "unreadable " + name_);
        if (bag.contains(name_)) transient_ = bag.ReadProperty(name_);
        persistent_ = transient_;
        return true;
    }
    bool WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr&) override {
        bag.WriteProperty(name_, transient_);
        persistent_ = transient_;
        return true;
    }
    bool ReadFromDtmVariable(xml::Node, const IDTMContextPtr&) override { return false; }
    bool WriteToDtmVariable(xml::Node, const IDTMContextPtr&) override { return true; }
    bool WriteToDocVariable(xml::Node, const IDTMContextPtr&) override { return true; }
    bool IsUploadParam(const IDTMContextPtr&) override { return mode_ & 1; }
    bool IsDownloadParam(const IDTMContextPtr&) override { return mode_ & 2; }
    bool IsDeviceCommand(const IDTMContextPtr&) override { return mode_ & 4; }
    int32_t NestProcessLevel() const override { return nest_; }
    void NestProcessLevel(int32_t v) override { nest_ = v; }

    bool failOnLoad = false;
    int initNewCalls = 0;

  private:
    std::string name_;
    int32_t valueType_ = 0, flags_ = 0, mode_ = 0, nest_ = 0;
    com::Variant transient_, persistent_, device_;
};

inline std::shared_ptr<Element> element(std::string name, com::Variant value = {}) {
    return std::make_shared<Element>(std::move(name), std::move(value));
}

// Rules run inside DataChanged, with the nesting level as a real model keeps it.
class Model : public IPrivateDataModel {
  public:
    using Rule = std::function<void(const IDTMContextPtr&)>;

    struct Call {
        std::string name;
        int level;
        bool operator==(const Call&) const = default;
    };

    std::string DTMName() const override { return "Model"; }
    std::string DTMVendor() const override { return ""; }
    std::string DTMVersion() const override { return ""; }
    com::Date DTMDate() const override { return {}; }
    std::string DTMDescriptor() const override { return ""; }
    void CreateModel(const IDTMContextPtr&) override {}
    void SetLanguage(const IDTMContextPtr&, int32_t id) override { languages.push_back(id); }
    void DataChanged(const IPrivateDataElementPtr& e, const IDTMContextPtr& ctx) override {
        ++level_;
        calls.push_back({e->Name(), level_});
        if (log) log->push_back("model " + e->Name());
        struct Down {
            int& l;
            ~Down() { --l; }
        } down{level_};
        if (auto it = rules.find(e->Name()); it != rules.end()) it->second(ctx);
    }
    void DataSetChanged(const IDTMContextPtr& ctx) override {
        setChanges.push_back(ctx->Parameters()->IsUpdating());
        if (log) log->push_back("model set");
    }
    RequestBuilt BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>&, bool,
                                         const IPrivateDataElementPtr&) override {
        return {};
    }
    AnswerTaken ReadTransactionResponse(const IDTMContextPtr&, const std::shared_ptr<ITransaction>&, bool,
                                        const IPrivateDataElementPtr&, const IDataExchangeRequest*) override {
        return {};
    }

    std::map<std::string, Rule> rules;
    std::vector<Call> calls;
    std::vector<bool> setChanges;  // IsUpdating seen by each DataSetChanged
    std::vector<int32_t> languages;
    std::vector<std::string>* log = nullptr;
    int level() const { return level_; }

  private:
    int level_ = 0;
};

class Page : public IPrivateGUI {
  public:
    Page(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    bool CloseGUI() override {
        note("close");
        if (onClose) onClose();
        return closeResult;
    }
    void LockStateChanged(bool locked) override { note(locked ? "locked" : "unlocked"); }
    void ParameterChanged(const IPrivateDataElementPtr& e) override {
        note("changed " + e->Name());
        if (onChanged) onChanged();
    }
    void ParameterSetChanged() override { note("set changed"); }
    void ValidateParameters() override { note("validate"); }
    void SetLanguage(int32_t id) override { note("language " + std::to_string(id)); }

    bool closeResult = true;
    std::function<void()> onClose;
    std::function<void()> onChanged;

  private:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& log_;
};

using Prompt = testsupport::ScriptedPrompt;

// A context wired with a stand-in model and prompt.
struct Fixture {
    std::shared_ptr<DTMContext> ctx = std::make_shared<DTMContext>();
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::shared_ptr<Prompt> prompt = std::make_shared<Prompt>();
    std::vector<std::string> log;
    std::vector<std::shared_ptr<Page>> pages;  // the registry holds pages weakly, as hosts own them

    Fixture() {
        ctx->Init(nullptr, model, nullptr, nullptr);
        ctx->Prompt(prompt);
    }
    IParameters& params() { return *ctx->Parameters(); }
    IGUIManager& guis() { return *ctx->GUIs(); }
    std::shared_ptr<Page> page(const std::string& id, bool topLevel = true) {
        auto p = std::make_shared<Page>(id, log);
        guis().RegisterGUI(id, p, topLevel);
        pages.push_back(p);
        return p;
    }
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const auto& e : params().Elements()) n.push_back(e->Name());
        return n;
    }
};

}  // namespace standins
