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

    // A disabled button is out of a person's reach: refused, nothing sent.
    r = run({"--user", "operator", "page", "60", "click", "cmdChange"});
    EXPECT_EQ(r.status, host::kExitUsage);
    EXPECT_TRUE(has(r.err, "'cmdChange' is disabled")) << r.err;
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

TEST_F(ConfigFrame, DocumentationOfEachConfigurationFunctionListsItsFields) {
    struct Case {
        const char* id;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"60", {"~/Address", "~/NewAddress"}},
        {"65", {"SlaveBusParamSet_FB1", "SlaveBusParamSet_FB8", "SlaveBusParamSet_WholeString"}},
        {"70", {"PHYS/TAG_DESC", "TRANS/1/FlowCori/MASS_FLOW_UNITS", "FUNC/3/AI/CHANNEL", "FUNC/4/TOT/TOTAL/Value"}},
    };
    for (const Case& c : cases) {
        const Result r = run({"doc", c.id});
        ASSERT_EQ(r.status, host::kExitOk) << r.err;
        for (const auto& name : c.names) EXPECT_TRUE(has(r.out, "name=\"" + name + "\"")) << c.id << " " << name;
    }
}

}  // namespace
