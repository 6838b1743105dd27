// The configuration pages through the command-line frame, as a user drives them: functions 60,
// 65 and 70 opened and acted on over the simulated device, and their documentation.

#include <gtest/gtest.h>

#include "tests/support/CommandLineFixture.h"

namespace {

// Every command on one device image.
class ConfigFrame : public testsupport::PageCommandFixture {
  protected:
    ConfigFrame() { deviceImage = "device.txt"; }
};

TEST_F(ConfigFrame, BusAddressPageChangesResetsAndRefusesWithoutRights) {
    Result r = run({"page", "60", "type", "ctlParameter2", "45", "click", "cmdChange"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "tag=~/Address kind=1 label=\"Bus address\" value=\"45\"")) << r.out;

    // No: nothing is sent and the address stays.
    r = run({"page", "60", "answer", "no", "click", "cmdAddrReset", "wait", "1000"});
    EXPECT_TRUE(has(r.out, "-> No")) << r.out;
    EXPECT_TRUE(has(r.out, "tag=~/Address kind=1 label=\"Bus address\" value=\"45\""));

    r = run({"page", "60", "answer", "yes", "click", "cmdAddrReset", "wait", "1000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "-> Yes")) << r.out;
    r = run({"page", "60"});
    EXPECT_TRUE(has(r.out, "tag=~/Address kind=1 label=\"Bus address\" value=\"126\"")) << r.out;

    // A button the page disables for the user's level is refused, and nothing is sent.
    r = run({"--user", "operator", "page", "60", "click", "cmdChange"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_TRUE(has(r.err, "'cmdChange' was refused before anything was sent: the user level does not allow it"))
        << r.err;
    r = run({"--user", "operator", "page", "60"});
    EXPECT_TRUE(has(r.out, "cmdChange: CommandButton \"Change\" disabled"));
}

TEST_F(ConfigFrame, ChannelAssignmentStoresAndProfileViewSwitchesBlocks) {
    Result r = run({"page", "65", "type", "ctlParameter(4)", "1", "click", "StoreNewConfig"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "tag=SlaveBusParamSet_FB2 kind=3")) << r.out;
    EXPECT_TRUE(has(r.out, "Empty position")) << r.out;

    r = run({"page", "70", "tab", "TabStrip", "ctlProfilFunctionBlockTOT4"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "FB_TOT: ctlProfilFunctionBlockTOT")) << r.out;
    EXPECT_FALSE(has(r.out, "PB: ctlProfilPhysicalBlock"));
    EXPECT_TRUE(has(r.out, "tag=FUNC/%d/TOT/CHANNEL"));
}

// The bus address, channel assignment and profile view carry no documentation flag: their
// documents list no field, though their pages show many.
TEST_F(ConfigFrame, TheConfigurationFunctionsDocumentNothing) {
    for (const char* id : {"60", "65", "70"}) {
        const Result r = run({"doc", id});
        ASSERT_EQ(r.status, host::kExitOk) << id << ": " << r.err;
        EXPECT_TRUE(has(r.out, "DtmDocumentation")) << id << ": " << r.out.substr(0, 300);
        EXPECT_FALSE(has(r.out, "DocumentVariable ")) << id << ": " << r.out.substr(0, 600);
    }
}

}  // namespace
