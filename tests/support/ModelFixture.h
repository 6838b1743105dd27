/*
 * Wires a runtime context around a data model with a scripted communication manager, a recording
 * online process, a scripted prompt and a page that logs each announced element. add and addDevice
 * place elements into the context's parameter collection, so a test builds just the set it needs.
 * The constructor adds the selector and "~/DataStatus" before any test body runs. SettingsFolder
 * gives a test its own library folder with a Resources/DTM.ini and a virtual clock, and restores
 * those global settings when destroyed. bytes wraps a byte list as a variant value.
 */
#pragma once
// A real runtime context around the data model, with a scripted communication manager and
// online process, and a page that records what it is told. Elements are added by hand, so each
// test holds only what it needs; the one item every change needs is the ident-number selector.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "datamodel/clsDataModel.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/com/Error.h"
#include "platform/os/Clock.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/RecordingOnlineProcess.h"
#include "tests/support/ScriptedCommunication.h"
#include "tests/support/ScriptedPrompt.h"

namespace QDV730DTM {

// Lets gtest print this result in failure messages; the status is cast to int so it prints as a
// number.
inline void PrintTo(const DataSetStateResult& r, std::ostream* os) {
    *os << "{status " << int(r.status) << ", runtime state " << r.runtimeState << "}";
}

}  // namespace QDV730DTM

namespace modeltest {

using QDV730DTM::clsDataElement;
using ElementPtr = std::shared_ptr<clsDataElement>;

using testsupport::ScriptedCommunication;

// Records each announced element with the model's nesting depth at that moment.
struct RecordingPage : PXKRT02::IPrivateGUI {
    // Held weakly; once the model is gone, changes are recorded with depth -1.
    std::weak_ptr<QDV730DTM::clsDataModel> model;
    std::vector<std::pair<std::string, int32_t>> changes;

    bool CloseGUI() override { return true; }
    void LockStateChanged(bool) override {}
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element) override {
        auto m = model.lock();
        changes.emplace_back(element->Name(), m ? m->NestLevel() : -1);
    }
    void ParameterSetChanged() override {}
    void ValidateParameters() override {}
    void SetLanguage(int32_t) override {}

    // How many times an element of that name was announced, duplicates included.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : changes) n += c.first == name;
        return n;
    }
};

class ModelFixture : public ::testing::Test {
  protected:
    ModelFixture() {
        // The context receives the model here, before communication, online process, prompt and
        // page are attached to it.
        context->Init(nullptr, model, nullptr, nullptr);
        // Both flags are set so the scripted manager behaves as an active, connected link.
        communication->active = communication->connected = true;
        context->SetCommunication(communication);
        context->SetOnlineProcess(online);
        context->Prompt(prompt);
        page->model = model;
        // The page must know the model before it is registered, so that the depths it records are
        // real.
        context->GUIs()->RegisterGUI("page", page, true);
        selector = add("PHYS/IDENT_NUMBER_SELECTOR", QDV730DTM::vt::Unsigned8);
        selector->InitialValue(com::Variant(uint8_t{1}));
        selector->TransientValue(com::Variant(uint8_t{1}));
        // Mode 0 replaces the factory-default mode that add gave it.
        selector->ElementMode(0);
        status = add("~/DataStatus", QDV730DTM::vt::Unsigned8);
        status->ElementMode(0);
    }

    // An element with the factory's defaults, in the collection.
    ElementPtr add(const std::string& name, int32_t valueType, int32_t length = -1) {
        auto e = std::make_shared<clsDataElement>();
        e->Name(name);
        e->ValueType(valueType);
        // A negative length falls back to the value type's default, e.g. add(name, vt::Unsigned8)
        // takes DefaultValueTypeLength(vt::Unsigned8).
        e->ValueTypeLength(length < 0 ? QDV730DTM::DefaultValueTypeLength(valueType) : length);
        e->ElementMode(QDV730DTM::em::FactoryDefault);
        parameters()->Add(e);
        return e;
    }
    // An element with a device address whose value starts at byte position.
    ElementPtr addDevice(const std::string& name, int32_t valueType, int16_t slot, int16_t index, int16_t position = 0,
                         int32_t length = -1) {
        // Same defaults as add, plus slot, index and the byte position where the value starts (0
        // unless given).
        auto e = add(name, valueType, length);
        e->Slot(slot);
        e->index(index);
        e->DataPosition(position);
        return e;
    }

    std::shared_ptr<PXKRT02::IParameters> parameters() const { return context->Parameters(); }

    std::shared_ptr<QDV730DTM::clsDataModel> model =
        std::make_shared<QDV730DTM::clsDataModel>(QDV730DTM::DictionaryAssembly());
    std::shared_ptr<PXKRT02::DTMContext> context = std::make_shared<PXKRT02::DTMContext>();
    std::shared_ptr<ScriptedCommunication> communication = std::make_shared<ScriptedCommunication>();
    std::shared_ptr<testsupport::RecordingOnlineProcess> online =
        std::make_shared<testsupport::RecordingOnlineProcess>();
    std::shared_ptr<RecordingPage> page = std::make_shared<RecordingPage>();
    std::shared_ptr<testsupport::ScriptedPrompt> prompt = std::make_shared<testsupport::ScriptedPrompt>();
    ElementPtr selector;
    ElementPtr status;
};

// A library folder of its own with the given settings file, and a virtual clock.
class SettingsFolder {
  public:
    explicit SettingsFolder(const std::string& ini) {
        // The seed, test name and process id keep folders of different tests and concurrent runs
        // apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qdv-datamodel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Resources");
        std::ofstream(folder_ / "Resources" / "DTM.ini") << ini;
        // Settings are read from this folder until the destructor clears it.
        os::setLibraryFolder(folder_.string());
        clock = os::installVirtualClock();
    }
    // Resets the global folder, clock and sleeper; remove_all takes an error code so a failed
    // delete does not throw.
    ~SettingsFolder() {
        os::setLibraryFolder("");
        os::setClock(nullptr);
        os::setSleeper(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::shared_ptr<os::VirtualClock> clock;

  private:
    std::filesystem::path folder_;
};

// For example bytes({1, 2}) gives a variant holding the two-byte vector {1, 2}.
inline com::Variant bytes(std::initializer_list<uint8_t> b) { return com::Variant(std::vector<uint8_t>(b)); }

}  // namespace modeltest
