// Function 10 through the command-line frame: the page as text after a user's actions, its
// ProgID, its documentation, both languages, and an edit that a later download takes along.

#include <gtest/gtest.h>

#include <regex>

#include "host/DeviceImage.h"
#include "tests/support/CommandLineFixture.h"

namespace offlinetest {
namespace {

using OfflineFrameCommand = testsupport::PageCommandFixture;

TEST_F(OfflineFrameCommand, ShowsThePageAfterTheUsersActionsAndKeepsTheEdit) {
    EXPECT_EQ(run({"progid", "10"}).out, "QDV730DTM.ctlOffline\n");

    Result r = run({"page", "10", "tab", "TabStrip", "ctlIOp", "tab", "ctlIOp.TabStrip", "ctlIOpFuncTOT8", "type",
                    "ctlIOp.ctlIOpFuncTOT.ctlParameter(14)", "TOT-8"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlOffline\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\n  ctlIOp: ctlIOp\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\n  ctlIdent: ctlIdent hidden\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\n    ctlIOpFuncTOT: ctlIOpFuncTOT\n")) << r.out;
    EXPECT_TRUE(has(r.out, R"(tag=FUNC/%d/TOT/TAG_DESC kind=1 label="Tag" value="TOT-8")")) << r.out;
    EXPECT_FALSE(std::regex_search(r.out, std::regex("unbound=[1-9]"))) << r.out;
    EXPECT_FALSE(has(r.out, "Not taken")) << r.out;

    // The project keeps the edit, and a download writes it to the device.
    r = run({"get", "FUNC/8/TOT/TAG_DESC"});
    EXPECT_TRUE(has(r.out, R"(<fdt:Display string="TOT-8" />)")) << r.out;
    ASSERT_EQ(run({"--device", path("device.txt"), "download"}).status, host::kExitOk);
    const auto image = host::DeviceImage::load(path("device.txt"));
    const auto* bytes = image.find(8, 18);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "TOT-8");
}

// A typed tag that looks like the fields of its line, or like an escape, shows as one value.
TEST_F(OfflineFrameCommand, ATypedTagNeitherEndsItsFieldNorPassesForAnEscape) {
    const Result r = run({"page", "10", "type", "ctlIdent.ctlParameter(0)", R"(B" icon=SavedValue \x0D)"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, R"(tag=PHYS/TAG_DESC kind=1 label="Tag" value="B\" icon=SavedValue \\x0D" icon=Changed)"))
        << r.out;
}

TEST_F(OfflineFrameCommand, ShowsItsTextsInGerman) {
    const Result r = run({"--lang", "1031", "page", "10"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    for (const char* text : {R"([ctlIdent] "Identifikation")", R"(frmOperUnit: Frame "Bedieneinheit")",
                             R"(HelpButton: CommandButton "Hilfe")", R"([ctlInpCtrlParam] "Steuerparameter")",
                             R"([ctlIOpFuncAI1] "AI 1: Massedurchfluss")", R"([pictMeas] "Messung")"})
        EXPECT_TRUE(has(r.out, text)) << text << "\n" << r.out;
}

TEST_F(OfflineFrameCommand, DocumentsTheFieldsOfEveryPageAndEveryBlock) {
    const Result r = run({"doc", "10"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    for (const char* name : {"PHYS/TAG_DESC", "PHYS/MANU/_system_serial_number", "TRANS/1/FlowCori/TAG_DESC",
                             "TRANS/1/FlowCori/MANU/_conc_function", "TRANS/1/FlowCori/MASS_FLOW_UNITS",
                             "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT", "FUNC/1/AI/OUT_SCALE/Unit",
                             "FUNC/7/AI/BATCH/PHASE", "FUNC/4/TOT/PRESET_TOT", "FUNC/8/TOT/TAG_DESC"})
        EXPECT_TRUE(has(r.out, std::string("name=\"") + name + "\"")) << name;
}

}  // namespace
}  // namespace offlinetest
