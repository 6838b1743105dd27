// The tool pages through the command-line frame: each opens for its function id and answers
// the user's actions; the transaction monitor only where the settings offer it.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/support/CommandLineFixture.h"

namespace tooltest {
namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The frame on a library folder of its own, so that its settings can differ.
class ToolFrameCommand : public testsupport::CommandLineFixture {
  protected:
    void SetUp() override {
        const std::filesystem::path built = libraryDir();
        CommandLineFixture::SetUp();
        const auto lib = dir_ / "lib";
        std::filesystem::create_directories(lib);
        std::filesystem::copy(built / "Resources", lib / "Resources", std::filesystem::copy_options::recursive);
        std::filesystem::copy(built / "XMLData", lib / "XMLData", std::filesystem::copy_options::recursive);
        std::filesystem::create_symlink(built / "libQDV730DTM.so", lib / "libQDV730DTM.so");
        builtDir_ = built.string();
        setenv("QDV_LIBRARY_DIR", lib.c_str(), 1);
        os::setLibraryFolder(lib.string());
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
    }
    void TearDown() override {
        setenv("QDV_LIBRARY_DIR", builtDir_.c_str(), 1);
        CommandLineFixture::TearDown();
    }
    void offerMonitor() {
        const std::string ini = path("lib/Resources/DTM.ini");
        std::string text = read("lib/Resources/DTM.ini");
        text = std::regex_replace(text, std::regex("DTMFeatures=[^\r\n]*"), "DTMFeatures=DTMDeveloper");
        ASSERT_TRUE(os::writeFile(ini, text));
    }
    std::string builtDir_;
};

TEST_F(ToolFrameCommand, TheMonitorOpensOnlyWhereTheSettingsOfferIt) {
    Result r = run({"page", "80"});
    EXPECT_EQ(r.status, host::kExitRefused) << r.out;
    EXPECT_TRUE(has(r.err, "does not offer")) << r.err;

    offerMonitor();
    r = run({"page", "80", "click", "chkDisplayAll", "click", "cmdClearAll"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctl_TR_Monitor\n")) << r.out;
    EXPECT_TRUE(has(r.out, R"(chkDisplayReadResponse: CheckBox "Read responses" value=1)")) << r.out;
    EXPECT_TRUE(has(r.out, R"(txt_TransResps: TextBox text="")")) << r.out;
}

TEST_F(ToolFrameCommand, TheMethodAnalysisRunsToItsResult) {
    const Result r = run({"page", "90", "click", "cmdOk", "click", "cmdOk", "click", "cmdOk", "wait", "1000", "click",
                          "cmdOk", "click", "cmdOk"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlMethodAnalysis\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Press OK to start the analysis")) << r.out;
    EXPECT_TRUE(read("lib/Analysis.txt").starts_with("Device Name= QDV730\r\n")) << read("lib/Analysis.txt").substr(0, 200);
}

TEST_F(ToolFrameCommand, TheArchiveAndTheAboutPageShowTheirContents) {
    Result r = run({"page", "33"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "ctlDTMArchive: ctlDTMArchive curves=8")) << r.out;

    r = run({"--lang", "1031", "page", "110"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlAbout\n")) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nSoftware:  \\d+\\.\\d+\\.\\d+\""))) << r.out;
    EXPECT_TRUE(has(r.out, "PicDevice: PictureBox picture=Device.bmp")) << r.out;
}

}  // namespace
}  // namespace tooltest
