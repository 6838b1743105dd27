// Function 40 through the command-line frame: a block simulated by a user's actions on one
// device over two commands, and the documentation of the page's fields.

#include <gtest/gtest.h>

#include "host/DeviceImage.h"
#include "tests/support/CommandLineFixture.h"

namespace onlinetest {
namespace {

using SimulationFrameCommand = testsupport::PageCommandFixture;

// Types three fields of the AI 3 block, clicks Transfer and waits 4000 on the page's clock in one
// command. Two later commands on the same device file must see the device still simulating, and
// the observer's view must disable Transfer.
TEST_F(SimulationFrameCommand, SimulatesABlockAndTheNextCommandSeesTheDeviceFollow) {
    // Function 40 must resolve to the simulation page's ProgID before any page command is run for
    // it.
    EXPECT_EQ(run({"progid", "40"}).out, "QDV730DTM.ctlSimulation\n");
    // Every command here names this one device file, so what the first command writes is still
    // there for the next.
    const std::string device = path("device.txt");
    // Fields 0, 1 and 2 are typed in that order before the click, because the Transfer sends only
    // what has been typed. The wait lets the write and the following reads finish.
    Result r = run({"--device",
                    device,
                    "page",
                    "40",
                    "tab",
                    "TabStrip",
                    "ctlSimuChAI3",
                    "type",
                    "ctlSimuCh.ctlParameter(0)",
                    "Simulation on",
                    "type",
                    "ctlSimuCh.ctlParameter(1)",
                    "Uncertain: simulated value",
                    "type",
                    "ctlSimuCh.ctlParameter(2)",
                    "21.5",
                    "click",
                    "ctlSimuCh.cmdTransfer",
                    "wait",
                    "4000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, R"(*[ctlSimuChAI3] "AI 3: )")) << r.out;
    // A failed write or read would show up as a message box, so its absence means the transfer
    // went through.
    EXPECT_FALSE(has(r.out, "Message:")) << r.out;
    EXPECT_TRUE(has(r.out, R"(tag=FUNC/%d/AI/OUT/Value kind=1 label="Output value" value="21.50")")) << r.out;

    // The device keeps simulating: a later page reads the simulated output.
    r = run({"--device", device, "page", "40", "tab", "TabStrip", "ctlSimuChAI3"});
    // This command types nothing, so the values shown here can only come from reading the device.
    EXPECT_TRUE(has(r.out, R"(value="Simulation on")")) << r.out;
    EXPECT_TRUE(has(
        r.out,
        R"(tag=FUNC/%d/AI/SIMULATE/StatusQuality kind=3 label="Status quality" value="Uncertain: simulated value")"))
        << r.out;
    EXPECT_TRUE(has(r.out, R"(tag=FUNC/%d/AI/OUT/Value kind=1 label="Output value" value="21.50")")) << r.out;

    // An observer cannot transfer.
    r = run({"--device", device, "--user", "observer", "page", "40"});
    EXPECT_TRUE(has(r.out, R"(cmdTransfer: CommandButton "Transfer" disabled)")) << r.out;
}

// The documented names carry block 1 in place of the "%d" that the page's tags hold.
TEST_F(SimulationFrameCommand, DocumentsTheSimulationFieldsOfTheBlocks) {
    const Result r = run({"doc", "40"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    for (const char* name : {"FUNC/1/AI/SIMULATE/Enabled", "FUNC/1/AI/SIMULATE/Value", "FUNC/1/AI/TARGET_MODE",
                             "FUNC/1/AI/OUT/Value", "FUNC/1/AI/MODE_BLK/Actual"})
        EXPECT_TRUE(has(r.out, std::string("name=\"") + name + "\"")) << name;
}

}  // namespace
}  // namespace onlinetest
