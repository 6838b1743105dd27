// Functions 50 and 34 through the command-line frame: the error acknowledgement answered by the
// user, the alarm page on a totalizer, and the documentation of both pages' fields.

#include <gtest/gtest.h>

#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace diagnosistest {
namespace {

using DiagnosisFrameCommand = testsupport::PageCommandFixture;

TEST_F(DiagnosisFrameCommand, AsksBeforeAcknowledgingAndRefusesAnOperator) {
    // "progid 50" prints the prog id of the page for function 50.
    EXPECT_EQ(run({"progid", "50"}).out, "QDV730DTM.ctlDiagnosis\n");
    // Opens page 50, selects frmDiagDetails on TabStrip, queues a "no" answer and clicks
    // cmdQuitErr. The output records the message, the answer and each frame's state.
    Result r = run({"page", "50", "tab", "TabStrip", "frmDiagDetails", "answer", "no", "click", "cmdQuitErr"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "Message: Send \u201cAcknowledge errors\u201d to the device now?")) << r.out;
    EXPECT_TRUE(has(r.out, "-> No")) << r.out;
    EXPECT_TRUE(has(r.out, R"(frmDiagDetails: Frame "Details")")) << r.out;
    EXPECT_TRUE(has(r.out, R"(frmDiagOverview: Frame "Overview" hidden)")) << r.out;

    // With "yes", the output shows the answer and no write failure.
    r = run({"page", "50", "tab", "TabStrip", "frmDiagDetails", "answer", "yes", "click", "cmdQuitErr"});
    EXPECT_TRUE(has(r.out, "-> Yes")) << r.out;
    EXPECT_FALSE(has(r.out, "Writing to the device failed")) << r.out;

    // The selected block tab is marked with "*", and the view's fields list their stored tags,
    // here %blk/ST_REV.
    r = run({"page", "50", "tab", "TabStrip", "ctlDiagBlockAI2"});
    EXPECT_TRUE(has(r.out, R"(*[ctlDiagBlockAI2] "AI 2: )")) << r.out;
    EXPECT_TRUE(has(r.out, "tag=%blk/ST_REV")) << r.out;

    // An operator may not acknowledge: the button is disabled, and the click refused.
    r = run({"--user", "operator", "page", "50", "tab", "TabStrip", "frmDiagDetails", "click", "cmdQuitErr"});
    // For an operator the run exits with kExitRefused and shows no message. Listing the page
    // without a click shows the button disabled.
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_TRUE(has(r.err, "'cmdQuitErr' was refused before anything was sent: the user level does not allow it"))
        << r.err;
    EXPECT_FALSE(has(r.out, "Message:")) << r.out;
    r = run({"--user", "operator", "page", "50", "tab", "TabStrip", "frmDiagDetails"});
    EXPECT_TRUE(has(r.out, R"(cmdQuitErr: CommandButton "Acknowledge errors" disabled)")) << r.out;
}

// A converter command the device refuses leaves the value it replaced, on the diagnosis page as on
// the reset page.
TEST_F(DiagnosisFrameCommand, ARefusedConverterCommandKeepsTheValueItReplaced) {
    // Writes an image whose option makes the device answer with error B6.
    ASSERT_TRUE(os::writeFile(path("refuses.img"), "option error-answer B6\n"));
    // This command prefix reaches the reset frame of page 20's ctlReset. Each button name is
    // appended to it below.
    const std::vector<std::string> resetTab{
        "page",        "20",     "tab", "TabStrip", "ctlReset", "tab", "ctlReset.TabStrip",
        "frmQDVReset", "answer", "yes", "click"};
    // The click list holds one diagnosis acknowledgement plus one click for each of the two reset
    // page buttons.
    std::vector<std::vector<std::string>> clicks{
        {"page", "50", "tab", "TabStrip", "frmDiagDetails", "answer", "yes", "click", "cmdQuitErr"}};
    for (const char* button : {"ctlReset.cmdQuitErr", "ctlReset.cmdTotReset"}) {
        clicks.push_back(resetTab);
        clicks.back().push_back(button);
    }
    for (const auto& click : clicks) {
        SCOPED_TRACE(click[1] + " " + click.back());
        // The refusing image is used only for the click. It is cleared before _resets is read
        // back, and the value is still 0.
        deviceImage = "refuses.img";
        const Result r = run(click);
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        EXPECT_TRUE(has(r.err, "the device answered with an error (access denied, B6)")) << r.err;
        deviceImage.clear();
        const Result held = run({"get", "TRANS/1/FlowCori/MANU/_resets"});
        EXPECT_TRUE(has(held.out, "<fdt:Display string=\"0\" />")) << held.out;
    }
}

TEST_F(DiagnosisFrameCommand, ShowsTheAlarmsOfATotalizer) {
    EXPECT_EQ(run({"progid", "34"}).out, "QDV730DTM.ctlAlarm\n");
    // "ctlAlarmAI.TabStrip" addresses the inner strip of the nested block page.
    const Result r =
        run({"page", "34", "tab", "TabStrip", "ctlAlarmAI4", "tab", "ctlAlarmAI.TabStrip", "frmAlarmLimits"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, R"(*[ctlAlarmAI4] "Totalizer 4: )")) << r.out;
    EXPECT_TRUE(has(r.out, R"(frmAlarmSummary: Frame "Alarm summary" hidden)")) << r.out;
    EXPECT_TRUE(has(r.out, R"(frmUpperWarn: Frame "Upper warning limit")")) << r.out;
    // The output has no "unbound=1", so the totalizer's fields found their elements.
    EXPECT_FALSE(has(r.out, "unbound=1")) << r.out;
}

TEST_F(DiagnosisFrameCommand, DocumentsTheFieldsOfBothPages) {
    // "doc" lists each field as name="…". A few sample names per page are checked, including leaf
    // items such as "SIMULATE/Enabled".
    Result r = run({"doc", "50"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    for (const char* name : {"PHYS/DIAGNOSIS", "TRANS/1/FlowCori/MANU/_converter_status", "FUNC/7/AI/SIMULATE/Enabled",
                             "FUNC/8/TOT/MODE_BLK/Actual", "TRANS/1/FlowCori/BLK_OBJ/Profile"})
        EXPECT_TRUE(has(r.out, std::string("name=\"") + name + "\"")) << name;
    r = run({"doc", "34"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    for (const char* name : {"FUNC/1/AI/ALARM_SUM/Current", "FUNC/3/AI/HI_HI_LIM", "FUNC/4/TOT/LO_ALM/Value",
                             "FUNC/8/TOT/HI_ALM/AlarmState"})
        EXPECT_TRUE(has(r.out, std::string("name=\"") + name + "\"")) << name;
}

}  // namespace
}  // namespace diagnosistest
