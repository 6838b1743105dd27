#pragma once
// The command-line frame run in-process: the project, registry and logs of one test in a folder
// of their own, on a virtual clock, with scripted answers and a scripted environment.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/CommandLineFrame.h"
#include "host/ProjectStore.h"
#include "host/PromptScript.h"
#include "host/SimulatedDevice.h"
#include "platform/com/PropertyBag.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/ui/Scheduler.h"
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/LinkedServer.h"

namespace testsupport {

class CommandLineFixture : public ::testing::Test {
  protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    static std::string libraryDir() { return builtLibraryDir(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("qdv-cli-" + std::string(info->test_suite_name()) + "-" +
                                                         info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        os::setLibraryFolder(libraryDir());
    }
    void TearDown() override {
        os::setLibraryFolder("");
        unsetenv("QDV_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string read(const std::string& name) const { return os::readFile(path(name)).value_or(""); }

    // The project as saved, with values written straight into the instance's bag, as a file
    // written by hand or by another tool holds them.
    void editProject(const std::vector<std::pair<std::string, com::Variant>>& values) {
        host::ProjectStore store(path("project.qdv"));
        store.load();
        const std::string tag = store.systemTags().front();
        com::PropertyBag bag = store.bag(tag);
        for (const auto& [name, value] : values) bag.WriteProperty(name, value);
        store.put(store.progId(tag), tag, bag);
        store.save();
    }

    // Runs the frame on this test's project with args (without the program name).
    Result run(std::vector<std::string> args, const std::string& input = "", bool inPlace = false) {
        std::istringstream in(input);
        std::ostringstream out, err;
        host::CommandLineFrame::Options options;
        options.libraryPath = libraryDir() + "/libQDV730DTM.so";
        options.linkedServer = &testsupport::LinkedServer();
        options.registryFile = path("registry.txt");
        options.prompt = prompt;
        options.loop = &loop;
        options.environment = [this](const std::string& name) -> std::optional<std::string> {
            auto it = environment.find(name);
            return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        options.progressInPlace = inPlace;
        options.prepareDevice = prepareDevice;
        if (!deviceImage.empty()) args.insert(args.begin(), {"--device", path(deviceImage)});
        args.insert(args.begin(), {"--project", path("project.qdv")});
        host::CommandLineFrame frame(in, out, err, options);
        const int status = frame.run(args);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    std::shared_ptr<host::PromptScript> prompt = std::make_shared<host::PromptScript>();
    std::map<std::string, std::string> environment;
    // When set, every run works on this one device image in the test's folder.
    std::string deviceImage;
    // Faults for the simulated device of the next runs.
    std::function<void(host::SimulatedDevice&)> prepareDevice;
};

// The frame's commands on a project that holds the device instance from the start.
class PageCommandFixture : public CommandLineFixture {
  protected:
    void SetUp() override {
        CommandLineFixture::SetUp();
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// The same on a library folder of its own (a copy of the built one beside a link to the built
// library), so that a test may change the settings or the dictionary under lib/.
class OwnLibraryPageCommandFixture : public PageCommandFixture {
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
    std::string builtDir_;
};

}  // namespace testsupport
