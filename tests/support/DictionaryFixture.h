#pragma once
// A model built by the dictionary in a runtime context of its own: a library folder with a
// settings file, a dictionary, the runtime's parameter collection and channel list, and a data
// model that counts the nesting of changes and logs every change it is told of.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Trace.h"
#include "datamodel/ModelAssembly.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/Channels.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/LanguageDictionary.h"
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/QuietDataModel.h"

namespace dicttest {

inline constexpr const char* kIni =
    "[TimeCritical]\nTraceFileSizeInMB=10\n[Security]\nDefaultSupervisorPassword=QWERTZUIO\n";

inline constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys">
      <entry key="key_QDV730" text="QDV730 Coriolis"/>
    </section>
  </language>
</DTMDictionary>)xml";

// The data model's side of the change road, as the runtime reaches it.
class TestModel : public testsupport::QuietDataModel,
                  public QDV730DTM::IUnitTableOwner,
                  public QDV730DTM::IModelValidationState,
                  public QDV730DTM::IDeviceAnswers {
  public:
    struct Change {
        std::string name;
        int32_t level;
    };

    std::string DTMName() const override { return "QDV730DTM"; }
    std::string DTMVendor() const override { return "vendor"; }
    std::string DTMVersion() const override { return "1.0.0"; }
    com::Date DTMDate() const override { return {}; }
    std::string DTMDescriptor() const override { return "descriptor"; }
    void CreateModel(const PXKRT02::IDTMContextPtr& context) override {
        units = std::make_shared<QDV730DTM::clsPROFIBUSProfil3Units>();
        QDV730DTM::CreateDataModel(context);
    }
    void DataChanged(const PXKRT02::IPrivateDataElementPtr& element, const PXKRT02::IDTMContextPtr& context) override {
        ++nest;
        changes.push_back({element->Name(), nest});
        try {
            QDV730DTM::OnDataChanged(std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(element), context, nest);
        } catch (...) {
            --nest;
            throw;
        }
        --nest;
    }
    std::shared_ptr<QDV730DTM::clsPROFIBUSProfil3Units> PROFIBUSProfil3Units() const override { return units; }
    bool ProcessingCompleteValidation() const override { return completeValidation; }
    bool TakingReadAnswer() const override { return readAnswer; }
    com::Object* DeviceRecord() const override { return record.get(); }

    std::shared_ptr<QDV730DTM::clsPROFIBUSProfil3Units> units = std::make_shared<QDV730DTM::clsPROFIBUSProfil3Units>();
    bool completeValidation = false;
    bool readAnswer = false;  // the change comes with a read's answer
    std::shared_ptr<com::Object> record = QDV730DTM::DictionaryAssembly().createDeviceRecord();
    int32_t nest = 0;
    std::vector<Change> changes;
};

class DictionaryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        library_.emplace("qdv-dict");
        QDV730DTM::ResetTraceSwitches();
        writeIni(kIni);

        ctx = std::make_shared<PXKRT02::DTMContext>();
        ctx->Init(nullptr, model, nullptr, nullptr);
        auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
        ASSERT_TRUE(dictionary->LoadText(kDictionary));
        ctx->SetDictionary(dictionary);
        ctx->SetChannels(std::make_shared<PXKRT02::Channels>());
        parameters = ctx->Parameters();
    }
    void TearDown() override {
        QDV730DTM::ResetTraceSwitches();
        library_.reset();
    }

    void writeIni(const std::string& text) { ASSERT_TRUE(library_->write("Resources/DTM.ini", text)); }
    std::filesystem::path path(const std::string& rel) const { return library_->root() / rel; }

    // A new instance: the model, then every element starts from its initial value.
    void build() {
        model->CreateModel(ctx);
        for (const auto& e : parameters->Elements()) e->InitNew(ctx);
    }

    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& name) const {
        return QDV730DTM::GetElement(*parameters, name);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : parameters->Elements()) out.push_back(e->Name());
        return out;
    }
    // The changes the model was told of since the last call.
    std::vector<TestModel::Change> takeChanges() { return std::exchange(model->changes, {}); }
    bool announced(const std::vector<TestModel::Change>& changes, const std::string& name) const {
        for (const auto& c : changes)
            if (c.name == name) return true;
        return false;
    }

    std::optional<testsupport::TestLibraryFolder> library_;
    std::shared_ptr<TestModel> model = std::make_shared<TestModel>();
    std::shared_ptr<PXKRT02::DTMContext> ctx;
    std::shared_ptr<PXKRT02::IParameters> parameters;
};

// A new instance whose change log starts empty, for the rules: user edits and what they announce.
class RulesFixture : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
        takeChanges();
    }
    // A user edit: the value changes, then the runtime is told.
    void edit(const std::string& path, const com::Variant& value) {
        const auto e = element(path);
        e->TransientValue(value);
        parameters->NotifyChanged(e, "");
    }
    // The names the model was told of since the last call, in order.
    std::vector<std::string> announcedNames() {
        std::vector<std::string> out;
        for (const auto& c : takeChanges()) out.push_back(c.name);
        return out;
    }
};

inline std::vector<uint8_t> bytes(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

}  // namespace dicttest
