// Functions 31 and 32 through the command-line frame: their ProgIDs, live values after a wait,
// a block tab of the output page, and the documentation of both functions.

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/CommandLineFixture.h"

namespace measuretest {
namespace {

// The value a field of the dump shows for tag ("" when the tag is not shown).
std::string fieldValue(const std::string& dump, const std::string& tag) {
    // The pattern expects "tag=<tag> kind=<digits> label="<text>" value="<text>"" and captures the
    // quoted value, so a dump line such as tag=X kind=2 label="Mass flow" value="1.5" gives "1.5".
    // The tag goes into the pattern as it stands. Any tag that is not found gives the empty
    // string.
    std::smatch m;
    const std::regex field("tag=" + tag + R"re( kind=\d+ label="[^"]*" value="([^"]*)")re");
    return std::regex_search(dump, m, field) ? m[1].str() : std::string();
}

using MeasureFrameCommand = testsupport::PageCommandFixture;

// The same page is dumped twice, once at once and once after a wait, so the mass flow field can be
// compared between the two dumps.
TEST_F(MeasureFrameCommand, TheMeasuredValuePageShowsLiveValuesAfterAWait) {
    EXPECT_EQ(run({"progid", "31"}).out, "QDV730DTM.ctlMeasure\n");
    // This first dump, taken without a wait, is the baseline for the comparison of the mass flow
    // value further down.
    const Result first = run({"page", "31"});
    ASSERT_EQ(first.status, host::kExitOk) << first.err;
    // The "wait 8000" arguments make the command wait before it dumps the page, so cyclic reading
    // has had time to bring in new values.
    const Result later = run({"page", "31", "wait", "8000"});
    ASSERT_EQ(later.status, host::kExitOk) << later.err;
    const std::string& out = later.out;
    EXPECT_TRUE(out.starts_with("ctlMeasure\n")) << out;
    EXPECT_TRUE(has(out, "\n  ctlMeasFlow: ctlMeasFlow \"ctlMeasFlow\" hidden\n")) << out;
    EXPECT_TRUE(has(out, "ctlCycle: ctlCycle cycling")) << out;
    EXPECT_TRUE(has(out, "[ctlMeasOView] \"Overview\"")) << out;
    // No line of the dump may report a non-zero unbound count.
    EXPECT_FALSE(std::regex_search(out, std::regex("unbound=[1-9]"))) << out;
    // The value may be negative or carry decimals, because it is whatever the device delivered
    // last.
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(barMassFlow: ctlBar "barMassFlow" value -?[0-9.]+, range)")))
        << out;

    const std::string tag = "TRANS/1/FlowCori/MASS_FLOW/Value";
    // This assertion makes sure the later dump shows the field at all. Otherwise a missing field
    // on both sides would compare as an empty string, and a missing field on one side would pass
    // the inequality check.
    ASSERT_NE(fieldValue(out, tag), "") << out;
    // The value changed between the two dumps, so the page shows live readings rather than its
    // first value.
    EXPECT_NE(fieldValue(out, tag), fieldValue(first.out, tag));
    EXPECT_FALSE(has(out, "Reading from the device failed")) << out;
}

TEST_F(MeasureFrameCommand, TheOutputPageShowsTheBlockOfTheChosenTab) {
    EXPECT_EQ(run({"progid", "32"}).out, "QDV730DTM.ctlMeasOutputs\n");
    // The arguments choose the TabStrip tab with the key ctlMeasOutAI5 before the wait, so the
    // dump shows the analog input page re-targeted at block 5.
    const Result r = run({"page", "32", "tab", "TabStrip", "ctlMeasOutAI5", "wait", "4000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlMeasOutputs\n")) << r.out;
    // Here the expected text includes the asterisk in front of the chosen tab's key, where the
    // measured value test above checks only the key.
    EXPECT_TRUE(has(r.out, "*[ctlMeasOutAI5] \"AI 5: ")) << r.out;
    EXPECT_TRUE(has(r.out, "frmMeasOutAI: Frame \"Output of AI 5\"")) << r.out;
    // While a block tab is chosen, the overview page is still listed, but as hidden.
    EXPECT_TRUE(has(r.out, "\n  ctlMeasOutOView: ctlMeasOutOView \"ctlMeasOutOView\" hidden\n")) << r.out;
    EXPECT_TRUE(has(r.out, "lblTOT8: Label \"Totalizer 8: ")) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(barAIOut: ctlBar "barAIOut" value -?[0-9.]+)"))) << r.out;
    EXPECT_FALSE(std::regex_search(r.out, std::regex("unbound=[1-9]"))) << r.out;
}

TEST_F(MeasureFrameCommand, DocumentsTheParametersOfBothFunctions) {
    // The doc command lists each parameter of the function as name="<path>", and each expected
    // path is looked up in that form.
    const Result measure = run({"doc", "31"});
    ASSERT_EQ(measure.status, host::kExitOk) << measure.err;
    for (const char* name : {"TRANS/1/FlowCori/MASS_FLOW/Value", "TRANS/1/FlowCori/TEMPERATURE/Status",
                             "TRANS/1/FlowCori/DENSITY_LO_LIMIT", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT"})
        EXPECT_TRUE(has(measure.out, std::string("name=\"") + name + "\"")) << name;
    const Result outputs = run({"doc", "32"});
    ASSERT_EQ(outputs.status, host::kExitOk) << outputs.err;
    // These paths span several analog input and totalizer blocks and several of their members, so
    // the documentation covers blocks beyond the first.
    for (const char* name : {"FUNC/1/AI/OUT/Value", "FUNC/7/AI/SIMULATE/Enabled", "FUNC/5/AI/OUT_SCALE/Up_Val",
                             "FUNC/4/TOT/TOTAL/Value", "FUNC/8/TOT/TOTAL/StatusQuality", "FUNC/2/AI/MODE_BLK/Actual"})
        EXPECT_TRUE(has(outputs.out, std::string("name=\"") + name + "\"")) << name;
}

}  // namespace
}  // namespace measuretest
