/*
 * Gives each test a DTM instance with its own library folder, a virtual event loop and a recording
 * frame, plus two pages for the runtime to call. DTMMainTest::SetUp resets the trace switches and
 * installs the server class table before anything is created. newInstance binds a new instance to
 * the frame through Environment, then builds its model with InitNew. openPage registers a
 * TestPage, which logs what it is told and writes a staged value when parameters are validated.
 * NavigationPage answers a navigation query with a list that mixes parameter controls with one
 * item that is not a control.
 */
#pragma once
// A DTM instance in a library folder of its own: settings, device information, dictionary,
// function list and documentation template beside it, a registry file, a virtual event loop,
// a recording frame, and small pages that stand in for the real ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IPrivateNavigation.h"
#include "core/Trace.h"
#include "dtm/DTMMain.h"
#include "platform/com/Dispatch.h"
#include "platform/controls/ctlParameter.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/CommObject.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/ui/Scheduler.h"
#include "platform/xml/Node.h"
#include "server/Server.h"
#include "tests/support/Documents.h"
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/ScriptedCommunication.h"

namespace dtmmaintest {

// An FDT document that sets the operation phase to engineering.
inline constexpr const char* kPhase = R"(<FDT><OperationPhase phase="engineering"/></FDT>)";

using testsupport::functionCall;
using testsupport::kDeviceType;
using testsupport::ScriptedCommunication;

// A registered page: it logs what the runtime tells it; on commit it stores a pending edit.
class TestPage : public PXKRT02::IPrivateGUI {
  public:
    std::string typeName() const override { return "TestPage"; }
    const com::MemberTable* members() const override {
        using M = com::Members<TestPage>;
        // Built once and shared by every TestPage; each lambda gets its page as an argument, so
        // the table holds no per-page state.
        static const com::MemberTable table{
            M::method("DisplayTransactionResponse", 1,
                      [](TestPage& p, std::vector<com::Variant>& a) {
                          p.log.push_back("Display " + a.at(0).toString());
                          // The call is logged before the throw, so a test that sets displayFails
                          // still sees the attempt, followed by error 5.
                          if (p.displayFails) throw com::Error(5, "ctl_TR_Monitor");
                      }),
        };
        return &table;
    }
    // Setting closes to false makes the page refuse to close.
    bool CloseGUI() override { return closes; }
    void LockStateChanged(bool) override {}
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& e) override { log.push_back("Changed " + e->Name()); }
    void ParameterSetChanged() override {}
    void ValidateParameters() override {
        log.push_back("Validate");
        // The staged edit is written when the runtime asks for validation. Clearing it afterwards
        // means a second validation writes nothing and only logs "Validate".
        if (pendingElement) pendingElement->TransientValue(pendingValue);
        pendingElement = nullptr;
    }
    void SetLanguage(int32_t) override {}

    std::vector<std::string> log;
    bool closes = true;
    bool displayFails = false;
    PXKRT02::IPrivateDataElementPtr pendingElement;
    com::Variant pendingValue;
};

// A page that answers navigation with parameter controls of the given tags, after one item
// that is no parameter control.
class NavigationPage : public QDV730DTM::IPrivateNavigation {
  public:
    explicit NavigationPage(std::vector<std::string> tags) : tags_(std::move(tags)) {}
    std::string typeName() const override { return "NavigationPage"; }
    std::shared_ptr<com::Collection> GetParameters(const std::string&) override {
        auto controls = std::make_shared<com::Collection>();
        // Leading non-control item: whatever reads this collection must skip entries that are not
        // ctlParameter objects.
        controls->Add(com::Variant("no control"));
        for (const auto& tag : tags_) {
            auto control = std::make_shared<PXKCTL01::ctlParameter>();
            control->setParameterTag(tag);
            controls->Add(com::Variant(com::ObjectPtr(control)));
        }
        return controls;
    }

  private:
    std::vector<std::string> tags_;
};

class DTMMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The class table must be in place before DTMMain::Create, which newInstance calls.
        QDV730DTM::ResetTraceSwitches();
        QDV730DTM::UseClassTable(QDV730DTM::ServerClasses());
    }
    void TearDown() override {
        // The instance is released here, before the switches are reset, so its destruction runs
        // under the switches the test set.
        dtm.reset();
        QDV730DTM::ResetTraceSwitches();
    }

    std::string path(const std::string& rel) const { return folder_.path(rel); }
    void write(const std::string& rel, const std::string& text) { ASSERT_TRUE(folder_.write(rel, text)); }
    void writeIni(const std::string& text) { write("Resources/DTM.ini", text); }
    std::string read(const std::string& rel) const { return folder_.read(rel); }

    // A new instance bound to the recording frame, with a model built by InitNew.
    std::shared_ptr<QDV730DTM::DTMMain> newInstance(const std::string& tag = "PA_FT_101") {
        dtm = QDV730DTM::DTMMain::Create();
        // Environment must come before InitNew. Both use EXPECT rather than ASSERT, so the
        // instance is still returned and stored when either step fails.
        EXPECT_TRUE(dtm->Environment(tag, frame));
        EXPECT_TRUE(dtm->InitNew(kDeviceType));
        return dtm;
    }
    std::shared_ptr<PXKRT02::DTMContext> context() const {
        return std::dynamic_pointer_cast<PXKRT02::DTMContext>(dtm->Context());
    }
    std::shared_ptr<ScriptedCommunication> scriptCommunication() {
        auto c = std::make_shared<ScriptedCommunication>();
        // From here on, the instance's transfers go to the returned script instead of a device.
        context()->SetCommunication(c);
        return c;
    }
    PXKRT02::IPrivateDataElementPtr item(const std::string& name) const {
        return dtm->Context()->Parameters()->Item(name);
    }
    std::shared_ptr<TestPage> openPage(const std::string& invokeId) {
        auto page = std::make_shared<TestPage>();
        // Kept in pages so the page stays alive while the runtime holds it and the test can read
        // its log.
        pages.push_back(page);
        dtm->Context()->GUIs()->RegisterGUI(invokeId, page, true);
        return page;
    }

    testsupport::DtmLibraryFolder folder_;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    // Declared after loop, so the scheduler exists when it is installed and the install ends
    // before the loop is destroyed.
    ui::Scheduler::Install installLoop{loop};
    std::shared_ptr<testsupport::RecordingFrame> frame = std::make_shared<testsupport::RecordingFrame>();
    std::shared_ptr<QDV730DTM::DTMMain> dtm;
    std::vector<std::shared_ptr<TestPage>> pages;
};

}  // namespace dtmmaintest
