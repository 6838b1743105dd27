// The configuration pages through the command-line frame, as a user drives them: functions 60,
// 65 and 70 opened and acted on over the simulated device, and their documentation.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/CommandLineFrame.h"
#include "host/PromptScript.h"
#include "platform/os/LibraryFolder.h"
#include "platform/ui/Scheduler.h"

namespace {

std::string libraryDir() {
    const char* dir = std::getenv("QDV_LIBRARY_DIR");
    return dir ? dir : ".";
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ConfigFrame : public ::testing::Test {
  protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("qdv-config-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        os::setLibraryFolder(libraryDir());
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
    }
    void TearDown() override {
        os::setLibraryFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    Result run(std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        host::CommandLineFrame::Options options;
        options.libraryPath = libraryDir() + "/libQDV730DTM.so";
        options.registryFile = path("registry.txt");
        options.prompt = prompt;
        options.loop = &loop;
        args.insert(args.begin(), {"--project", path("project.qdv"), "--device", path("device.txt")});
        host::CommandLineFrame frame(in, out, err, options);
        const int status = frame.run(args);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    std::shared_ptr<host::PromptScript> prompt = std::make_shared<host::PromptScript>();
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

    r = run({"--user", "operator", "page", "60", "click", "cmdChange"});
    EXPECT_TRUE(has(r.out + r.err, "Not taken: cmdChange")) << r.out << r.err;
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
