// The online parameter page from the command line, on one device image across commands: write
// lock on (a download is then refused by the device), write lock off (the download goes
// through), and a zero-point adjustment followed to its end with "wait".

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/CommandLineFrame.h"
#include "host/PromptScript.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/ui/Scheduler.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class OnlineFrameTest : public ::testing::Test {
  protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("qdv-online-" + std::string(info->name()) + "-" +
                                                         std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        os::setLibraryFolder(library());
    }
    void TearDown() override {
        os::setLibraryFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static std::string library() {
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        return dir ? dir : ".";
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    Result run(std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        host::CommandLineFrame::Options options;
        options.libraryPath = library() + "/libQDV730DTM.so";
        options.registryFile = path("registry.txt");
        options.prompt = std::make_shared<host::PromptScript>();
        options.loop = &loop;
        options.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
        args.insert(args.begin(), {"--project", path("project.qdv"), "--device", path("dev.img")});
        host::CommandLineFrame frame(in, out, err, options);
        const int status = frame.run(args);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
};

TEST_F(OnlineFrameTest, WriteLockAndZeroPointAdjustmentFromTheCommandLine) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);

    Result r = run({"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click",
                    "ctlProtect.cmdWriteLockActivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Write lock on"));
    EXPECT_THAT(r.out, HasSubstr("-> Yes"));
    EXPECT_EQ(run({"download"}).status, host::kExitRefused);

    r = run({"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click",
             "ctlProtect.cmdWriteLockDeactivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_EQ(run({"download"}).status, host::kExitOk);

    // Started and seen adjusting, then followed to its end on the page's clock.
    r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "4500"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Adjustment running")"));
    r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "40000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Idle")"));
    EXPECT_THAT(r.out, HasSubstr(R"(chkCycle: CheckBox "Follow" value=0)"));
    EXPECT_THAT(r.out, Not(HasSubstr("failed")));  // no write or read error was shown
}

}  // namespace
