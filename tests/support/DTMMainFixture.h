#pragma once
// A DTM instance in a library folder of its own: settings, device information, dictionary,
// function list and documentation template beside it, a registry file, a virtual event loop,
// a recording frame, and small pages that stand in for the real ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dtm/DTMMain.h"
#include "core/IPrivateNavigation.h"
#include "server/Server.h"
#include "core/Trace.h"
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
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/RecordingFrame.h"

namespace dtmmaintest {

inline constexpr const char* kDeviceType =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)";
inline constexpr const char* kPhase = R"(<FDT><OperationPhase phase="engineering"/></FDT>)";

inline std::string functionCall(int id, const std::string& selector = "") {
    return "<FDT><FunctionCall functionId=\"" + std::to_string(id) + "\"" +
           (selector.empty() ? "" : " selector=\"" + selector + "\"") + "/></FDT>";
}

// A communication manager whose answers the test sets.
class ScriptedCommunication : public PXKRT02::ICommunicationManager {
  public:
    com::ObjectPtr FrameCommunication() const override { return frame; }
    void FrameCommunication(const com::ObjectPtr& value) override { frame = value; }
    bool IsActive() const override { return active; }
    bool IsConnected() const override { return connected; }
    bool Terminate() override {
        note("Terminate");
        if (terminates) active = false;
        return terminates;
    }
    bool StartDisconnect(const std::string& processId,
                         const std::shared_ptr<PXKRT02::IPrivateProcess>& cb) override {
        note("StartDisconnect");
        disconnectId = processId;
        callback = cb;
        return disconnects;
    }
    bool NeedsRelease() const override { return frame != nullptr; }
    void Release() override { note("Release"); }
    int32_t FirstOption() const override { return 0; }
    void FirstOption(int32_t) override {}
    int32_t SecondOption() const override { return 0; }
    void SecondOption(int32_t) override {}
    void OnAbort(const std::string& id) override { note("OnAbort " + id); }
    void OnConnectResponse(const std::string& id, const std::string&) override { note("Connect " + id); }
    void OnDisconnectResponse(const std::string& id, const std::string&) override {
        note("Disconnect " + id);
    }
    void OnTransactionResponse(const std::string& id, const std::string&) override {
        note("Transaction " + id);
    }
    void RetryRequest() override {}
    bool QueueFollowUpRequest(const PXKRT02::IPrivateDataElementPtr&, int32_t, int32_t, int32_t) override {
        return false;
    }
    std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>> GetProcessRequests(
        const std::string&) const override {
        return {};
    }

    com::ObjectPtr frame;
    bool active = false, connected = false, terminates = true, disconnects = true;
    std::string disconnectId;
    // Weak, as the runtime holds it only until it reports: the callback is the DTM, which owns us.
    std::weak_ptr<PXKRT02::IPrivateProcess> callback;
    std::vector<std::string> calls;
    std::vector<std::string>* shared = nullptr;  // a second log that others write into too

  private:
    void note(std::string entry) {
        if (shared) shared->push_back(entry);
        calls.push_back(std::move(entry));
    }
};

// A registered page: it logs what the runtime tells it; on commit it stores a pending edit.
class TestPage : public PXKRT02::IPrivateGUI {
  public:
    std::string typeName() const override { return "TestPage"; }
    const com::MemberTable* members() const override {
        using M = com::Members<TestPage>;
        static const com::MemberTable table{
            M::method("DisplayTransactionResponse", 1,
                      [](TestPage& p, std::vector<com::Variant>& a) {
                          p.log.push_back("Display " + a.at(0).toString());
                          if (p.displayFails) throw com::Error(5, "ctl_TR_Monitor");
                      }),
        };
        return &table;
    }
    bool CloseGUI() override { return closes; }
    void LockStateChanged(bool) override {}
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& e) override {
        log.push_back("Changed " + e->Name());
    }
    void ParameterSetChanged() override {}
    void ValidateParameters() override {
        log.push_back("Validate");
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
        QDV730DTM::ResetTraceSwitches();
        QDV730DTM::UseClassTable(QDV730DTM::ServerClasses());
    }
    void TearDown() override {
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
        EXPECT_TRUE(dtm->Environment(tag, frame));
        EXPECT_TRUE(dtm->InitNew(kDeviceType));
        return dtm;
    }
    std::shared_ptr<PXKRT02::DTMContext> context() const {
        return std::dynamic_pointer_cast<PXKRT02::DTMContext>(dtm->Context());
    }
    std::shared_ptr<ScriptedCommunication> scriptCommunication() {
        auto c = std::make_shared<ScriptedCommunication>();
        context()->SetCommunication(c);
        return c;
    }
    PXKRT02::IPrivateDataElementPtr item(const std::string& name) const {
        return dtm->Context()->Parameters()->Item(name);
    }
    std::shared_ptr<TestPage> openPage(const std::string& invokeId) {
        auto page = std::make_shared<TestPage>();
        pages.push_back(page);
        dtm->Context()->GUIs()->RegisterGUI(invokeId, page, true);
        return page;
    }

    testsupport::DtmLibraryFolder folder_;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    ui::Scheduler::Install installLoop{loop};
    std::shared_ptr<testsupport::RecordingFrame> frame = std::make_shared<testsupport::RecordingFrame>();
    std::shared_ptr<QDV730DTM::DTMMain> dtm;
    std::vector<std::shared_ptr<TestPage>> pages;
};

}  // namespace dtmmaintest
