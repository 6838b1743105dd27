// Online requests, communication responses with the monitor copy, data-set events, device check.

#include "platform/runtime/CommObject.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/RecordingOnlineProcess.h"

namespace dtmmaintest {
namespace {

using testsupport::RecordingOnlineProcess;

// Each upload or download first makes the open page validate its edits. The process's answer, true
// or false, comes back unchanged. Cancel goes straight through without validating.
TEST_F(DTMMainTest, OnlineRequestsCommitOpenEditsThenGoToTheRuntimeUnchanged) {
    newInstance();
    auto page = openPage("1");
    // The process writes into the page's log, so a single list shows the order of the validations
    // and the requests.
    auto process = std::make_shared<RecordingOnlineProcess>(page->log);
    context()->SetOnlineProcess(process);

    EXPECT_TRUE(dtm->UploadRequest("inv-1", "PHYS/"));
    process->answer = false;
    EXPECT_FALSE(dtm->DownloadRequest("inv-2", ""));
    EXPECT_FALSE(dtm->CancelAction("inv-2"));
    EXPECT_EQ(page->log, (std::vector<std::string>{"Validate", "Upload inv-1 PHYS/", "Validate", "Download inv-2 ",
                                                   "Cancel inv-2"}));
}

TEST_F(DTMMainTest, ResponsesReachAnOpenMonitorBeforeTheRuntime) {
    newInstance();
    auto communication = scriptCommunication();
    auto monitor = openPage("mon");
    // Responses arrive first as t1 with no monitor id set, so t1 is only forwarded. Once
    // InvokeId_ctl_TR_Monitor names the open page, each response is first shown there and then
    // forwarded. An abort is only forwarded.
    communication->shared = &monitor->log;  // one log for both shows the order

    dtm->OnTransactionResponse("t1", "<FDT/>");  // no monitor open: only forwarded
    item("InvokeId_ctl_TR_Monitor")->TransientValue(com::Variant("mon"));
    dtm->OnConnectResponse("c1", "<connect/>");
    dtm->OnDisconnectResponse("d1", "<disconnect/>");
    dtm->OnTransactionResponse("t2", "<read/>");
    dtm->OnAbort("a1");

    EXPECT_EQ(monitor->log,
              (std::vector<std::string>{"Transaction t1", "Display <connect/>", "Connect c1", "Display <disconnect/>",
                                        "Disconnect d1", "Display <read/>", "Transaction t2", "OnAbort a1"}));
}

// Forwarding goes on in four cases: when the monitor page raises, when the id names no page, when
// the id is a number, and when the parameter collection is cleared so that the id cannot be read.
TEST_F(DTMMainTest, ResponsesAreForwardedWhateverTheMonitorCopyMeets) {
    newInstance();
    auto communication = scriptCommunication();
    auto failing = openPage("mon");
    failing->displayFails = true;
    item("InvokeId_ctl_TR_Monitor")->TransientValue(com::Variant("mon"));
    dtm->OnTransactionResponse("t1", "<x/>");  // the page raises
    item("InvokeId_ctl_TR_Monitor")->TransientValue(com::Variant("closed"));
    dtm->OnTransactionResponse("t2", "<x/>");  // no page under that id
    item("InvokeId_ctl_TR_Monitor")->TransientValue(com::Variant(int32_t(5)));
    dtm->OnTransactionResponse("t3", "<x/>");
    dtm->Context()->Parameters()->Clear();
    dtm->OnTransactionResponse("t4", "<x/>");  // the local item cannot be read
    EXPECT_EQ(communication->calls,
              (std::vector<std::string>{"Transaction t1", "Transaction t2", "Transaction t3", "Transaction t4"}));
}

TEST_F(DTMMainTest, DataSetEventsGoToTheParameterCollection) {
    newInstance();
    auto parameters = dtm->Context()->Parameters();
    // A lock event marks the data set as locked elsewhere, and unlocking with the same invoke id
    // returns true and clears it.
    dtm->OnLockDataSet("PA_FT_101", "i1");
    EXPECT_EQ(parameters->LockState(), PXKRT02::lockstate::LockedElsewhere);
    EXPECT_TRUE(dtm->OnUnlockDataSet("PA_FT_101", "i1"));
    EXPECT_EQ(parameters->LockState(), PXKRT02::lockstate::Unlocked);
}

// ini is written before the instance is created. answers are the replies queued for message boxes.
// asked tells whether one box is expected, and cancelled tells whether the connection should end.
struct DeviceCase {
    const char* ini;
    const char* manufacturer;
    const char* deviceType;
    std::deque<int32_t> answers;
    bool asked;
    bool cancelled;
};

class DeviceCheckTest : public DTMMainTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceCheckTest, ForeignDevicesNeedTheUsersConsent) {
    const DeviceCase& c = GetParam();
    writeIni(c.ini);
    newInstance();
    auto page = openPage("1");
    frame->answers = c.answers;
    auto commObject = std::dynamic_pointer_cast<PXKRT02::CommObject>(context()->CommObject());
    commObject->SetConnectedDevice(com::Variant(c.manufacturer), c.deviceType);

    // Returns true only when the user chose to cancel. The page sees nothing but the data status
    // change, whatever the outcome.
    EXPECT_EQ(commObject->RaiseConnectionIsValidated(), c.cancelled);
    EXPECT_EQ(page->log, std::vector<std::string>{"Changed ~/DataStatus"});
    ASSERT_EQ(frame->boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        // The expected maker 69 and type QDV730 appear in the question however the check was
        // configured.
        EXPECT_EQ(frame->boxes[0].text, std::string("Device ") + c.manufacturer + " '" + c.deviceType +
                                            "' is not supported. Expected 69 QDV730. Cancel the connection?");
        EXPECT_EQ(frame->boxes[0].style, 52);
    }
}

// Turns the type check on and accepts any type starting with QDV730.
constexpr const char* kCheckOn = "[SupportedDeviceTypes]\nEnableDeviceCheck=True\n1Type=QDV730*\n";

// With the check off, maker 69 passes any type. With it on, the type is trimmed before matching.
// Maker 12 is questioned even with the check off. Both Yes and Cancel end the connection, while No
// keeps it.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceCheckTest,
    ::testing::Values(DeviceCase{"", "69", "ANYTHING  ", {}, false, false},            // check off
                      DeviceCase{kCheckOn, "69", "  QDV730 PA   ", {}, false, false},  // trimmed, listed
                      DeviceCase{kCheckOn, "69", "OTHER", {PXKRT02::msgbox::No}, true, false},
                      DeviceCase{kCheckOn, "69", "OTHER", {PXKRT02::msgbox::Yes}, true, true},
                      DeviceCase{"", "12", "QDV730", {PXKRT02::msgbox::No}, true, false},  // foreign maker
                      DeviceCase{"", "12", "QDV730", {PXKRT02::msgbox::Cancel}, true, true}));

}  // namespace
}  // namespace dtmmaintest
