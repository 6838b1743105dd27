// The scripted frame drives an instance over the bus to the simulated device: upload and
// download, the monitor copy, the device check and the release with active communication.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/PromptScript.h"
#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "platform/com/Dispatch.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/IPrompt.h"
#include "platform/xml/Node.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/WrittenXml.h"

namespace {

using testsupport::kDeviceType;

// A transaction monitor as far as the instance sees one: an open page with the display member.
class MonitorPage : public PXKRT02::IPrivateGUI {
  public:
    const com::MemberTable* members() const override {
        using M = com::Members<MonitorPage>;
        static const com::MemberTable table{
            M::method("DisplayTransactionResponse", 1,
                      [](MonitorPage& p, std::vector<com::Variant>& a) { p.shown.push_back(a.at(0).toString()); }),
        };
        return &table;
    }
    bool CloseGUI() override { return true; }
    void LockStateChanged(bool) override {}
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr&) override {}
    void ParameterSetChanged() override {}
    void ValidateParameters() override {}
    void SetLanguage(int32_t) override {}
    std::vector<std::string> shown;
};

class FrameApplicationBusTest : public testsupport::FrameFixture {
  protected:
    std::shared_ptr<FDT::IDtm> connectedInstance() {
        auto dtm = frame->newInstance("FT-101", kDeviceType);
        EXPECT_NE(dtm, nullptr);
        EXPECT_TRUE(dtm->Config(testsupport::kWritingUser));
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        EXPECT_TRUE(frame->connect("FT-101", bus));
        return dtm;
    }

    std::shared_ptr<host::FrameCommunication> bus;
};

TEST_F(FrameApplicationBusTest, UploadAndDownloadReachTheDeviceAndTheMonitor) {
    auto dtm = connectedInstance();
    auto ctx = context(dtm);
    auto monitor = std::make_shared<MonitorPage>();
    ctx->GUIs()->RegisterGUI("monitor", monitor, true);
    ctx->Parameters()->Item("InvokeId_ctl_TR_Monitor")->TransientValue(com::Variant("monitor"));

    ASSERT_TRUE(frame->upload("FT-101"));
    EXPECT_TRUE(prompt->boxes.empty());  // the device is the instance's own
    ASSERT_FALSE(monitor->shown.empty());
    EXPECT_NE(monitor->shown.front().find("ConnectResponse"), std::string::npos);
    EXPECT_NE(monitor->shown.back().find("ReadResponse"), std::string::npos);
    // What the device holds is now the instance's value.
    EXPECT_NE(com::query<FDT::IDtmParameter>(dtm)->GetParameters("PHYS/TAG_DESC").find("string=\"FT-101"),
              std::string::npos);

    // While connected the online functions are offered.
    xml::Document functions;
    ASSERT_TRUE(xml::loadText(functions, dtm->GetFunctions(R"(<FDT><OperationPhase phase="engineering"/></FDT>)")));
    for (const auto& f : testsupport::selectAll(functions, "FDT/Functions/Function"))
        if (*testsupport::attribute(f, "fdt:name") == "OnlineParam") {
            EXPECT_EQ(*testsupport::attribute(f.child("Status"), "enabled"), "1");
        }

    monitor->shown.clear();
    ASSERT_TRUE(frame->download("FT-101"));
    // Writes, each followed by its read-back where the parameter is also read.
    EXPECT_TRUE(std::any_of(monitor->shown.begin(), monitor->shown.end(),
                            [](const std::string& r) { return r.find("WriteResponse") != std::string::npos; }));

    // Communication is still up: the release waits for the disconnect.
    EXPECT_TRUE(frame->releaseCommunication("FT-101"));
    EXPECT_EQ(frame->count("OnPreparedToReleaseCommunication FT-101"), 1u);
    EXPECT_EQ(bus->connectionCount(), 0u);
    EXPECT_TRUE(frame->release("FT-101"));
}

// What the frame keeps is of its current command: the events of the last transfer only, its end
// report as the frame's own, none of them piling up in the prompt over the connection's life.
TEST_F(FrameApplicationBusTest, TheFrameKeepsTheRecordsOfItsLastCommandOnly) {
    connectedInstance();
    ASSERT_TRUE(frame->upload("FT-101"));
    const std::vector<std::string> first = frame->events();
    for (const bool up : {true, false, true}) ASSERT_TRUE(up ? frame->upload("FT-101") : frame->download("FT-101"));
    EXPECT_EQ(frame->events().size(), first.size());
    EXPECT_EQ(frame->count(first.back()), 0u);  // the first upload's end is no longer kept
    ASSERT_TRUE(frame->transferReport().has_value());
    EXPECT_EQ(frame->transferReport()->event, PXKRT02::CommandReport::Event::CarriedOut);
    EXPECT_TRUE(prompt->reports.empty());
}

TEST_F(FrameApplicationBusTest, AForeignDeviceIsUsedOnlyWithTheUsersConsent) {
    device->image().set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
    connectedInstance();
    prompt->answer(PXKRT02::msgbox::Yes);  // yes, cancel the connection
    EXPECT_FALSE(frame->upload("FT-101"));
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].style, 52);
    EXPECT_NE(prompt->boxes[0].text.find("12"), std::string::npos);

    prompt->answer(PXKRT02::msgbox::No);  // no: go on with this device
    EXPECT_TRUE(frame->upload("FT-101"));
    EXPECT_EQ(prompt->boxes.size(), 2u);
}

}  // namespace
