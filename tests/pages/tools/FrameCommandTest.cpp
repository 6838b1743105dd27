// The tool pages through the command-line frame: each opens for its function id and answers
// the user's actions; the transaction monitor only where the settings offer it.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "dtm/GuiFunctions.h"
#include "tests/support/CommandLineFixture.h"

namespace tooltest {
namespace {

// The frame on a library folder of its own, so that its settings can differ.
class ToolFrameCommand : public testsupport::OwnLibraryPageCommandFixture {
  protected:
    void offerMonitor() {
        const std::string ini = path("lib/Resources/DTM.ini");
        std::string text = read("lib/Resources/DTM.ini");
        text = std::regex_replace(text, std::regex("DTMFeatures=[^\r\n]*"), "DTMFeatures=DTMDeveloper");
        ASSERT_TRUE(os::writeFile(ini, text));
    }
};

TEST_F(ToolFrameCommand, TheMonitorOpensOnlyWhereTheSettingsOfferIt) {
    Result r = run({"page", "80"});
    EXPECT_EQ(r.status, host::kExitRefused) << r.out;
    EXPECT_TRUE(has(r.err, "does not offer")) << r.err;

    offerMonitor();
    r = run({"page", "80", "click", "chkDisplayAll", "click", "cmdClearAll"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    // Each click is said on its line, before the page.
    EXPECT_TRUE(
        r.out.starts_with("No command: 'chkDisplayAll' gave the device no command\n"
                          "No command: 'cmdClearAll' gave the device no command\n"
                          "ctl_TR_Monitor\n"))
        << r.out;
    EXPECT_TRUE(has(r.out, R"(chkDisplayReadResponse: CheckBox "Read responses" value=1)")) << r.out;
    EXPECT_TRUE(has(r.out, R"(txt_TransResps: TextBox text="")")) << r.out;
}

// Every function the DTM offers opens its page, the online ones on the simulated device.
TEST_F(ToolFrameCommand, EveryGuiFunctionOpensItsPage) {
    offerMonitor();
    for (const auto& f : QDV730DTM::kGuiFunctions) {
        const Result r = run({"--device", path("device.img"), "page", std::to_string(f.id)});
        EXPECT_EQ(r.status, host::kExitOk) << f.id << ": " << r.err;
        EXPECT_TRUE(r.out.starts_with(std::string(f.pageClass) + "\n")) << f.id << ": " << r.out.substr(0, 200);
        EXPECT_FALSE(has(r.out, "failed")) << f.id;
    }
}

// The whole device's documentation holds every field that a documented page documents.
TEST_F(ToolFrameCommand, TheDeviceDocumentationListsTheFieldsOfEveryDocumentedPage) {
    const auto names = [](const std::string& doc) {
        std::set<std::string> out;
        static const std::regex name("DocumentVariable name=\"([^\"]+)\"");
        for (auto it = std::sregex_iterator(doc.begin(), doc.end(), name); it != std::sregex_iterator(); ++it)
            out.insert((*it)[1]);
        return out;
    };
    const Result whole = run({"doc"});
    ASSERT_EQ(whole.status, host::kExitOk) << whole.err;
    const auto all = names(whole.out);
    // The frame merges exactly the functions that carry a flag.
    std::vector<int32_t> flagged;
    for (const auto& f : QDV730DTM::kGuiFunctions)
        if (f.documentationFlag != 0) flagged.push_back(f.id);
    EXPECT_EQ(std::vector<int32_t>(std::begin(host::kDocumentedFunctions), std::end(host::kDocumentedFunctions)),
              flagged);
    for (const auto& f : QDV730DTM::kGuiFunctions) {
        if (f.documentationFlag == 0) continue;
        const Result page = run({"doc", std::to_string(f.id)});
        ASSERT_EQ(page.status, host::kExitOk) << f.id << ": " << page.err;
        for (const auto& n : names(page.out)) EXPECT_TRUE(all.count(n)) << f.id << " documents " << n;
    }
}

TEST_F(ToolFrameCommand, TheMethodAnalysisRunsToItsResult) {
    const Result r = run({"page", "90", "click", "cmdOk", "click", "cmdOk", "click", "cmdOk", "wait", "1000", "click",
                          "cmdOk", "click", "cmdOk"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "No command: 'cmdOk' gave the device no command\nctlMethodAnalysis\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Press OK to start the analysis")) << r.out;
    EXPECT_TRUE(read("lib/Analysis.txt").starts_with("Device Name= QDV730\r\n"))
        << read("lib/Analysis.txt").substr(0, 200);
}

TEST_F(ToolFrameCommand, TheArchiveAndTheAboutPageShowTheirContents) {
    Result r = run({"page", "33"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "ctlDTMArchive: ctlDTMArchive curves=8")) << r.out;

    r = run({"--lang", "1031", "page", "110"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlAbout\n")) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\\\\x0ASoftware:  \\d+\\.\\d+\\.\\d+\""))) << r.out;
    EXPECT_TRUE(has(r.out, "PicDevice: PictureBox picture=Device.bmp")) << r.out;
}

}  // namespace
}  // namespace tooltest
