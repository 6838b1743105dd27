// The project file under the real command-line frame, run as child processes: commands at once
// take turns, a path that is no regular file is refused, links and permissions are kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/SafeFile.h"
#include "platform/os/Files.h"
#include "tests/support/Documents.h"

namespace {

namespace fs = std::filesystem;

std::string outputDir() {
    const char* dir = std::getenv("QDV_LIBRARY_DIR");
    return dir ? dir : ".";
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string setDocument(const std::string& name, const std::string& value) {
    return testsupport::parameterDocument(testsupport::parameterVariable(name, value));
}

class ProjectFileTest : public ::testing::Test {
  protected:
    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qdv-pf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Starts the frame on its own; its output goes to files named after id.
    pid_t start(const std::vector<std::string>& args, const std::string& id) {
        std::vector<std::string> argv{outputDir() + "/qdv730-frame"};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = path(id + ".out"), err = path(id + ".err"), registry = path("registry.txt");
        const pid_t child = ::fork();
        if (child != 0) return child;
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::setenv("QDV_REGISTRY", registry.c_str(), 1);
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    Result finish(pid_t child, const std::string& id) {
        Result r;
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.out = os::readFile(path(id + ".out")).value_or("");
        r.err = os::readFile(path(id + ".err")).value_or("");
        return r;
    }
    Result run(const std::vector<std::string>& args) { return finish(start(args, "run"), "run"); }

    fs::path dir_;
};

}  // namespace

TEST_F(ProjectFileTest, CommandsAtOnceTakeTurnsAndEveryReportedChangeStays) {
    const std::string project = path("project.qdv");
    ASSERT_EQ(run({"--project", project, "new"}).status, 0);
    const std::vector<std::string> names{"PHYS/TAG_DESC", "PHYS/DESCRIPTOR", "PHYS/DEVICE_MESSAGE"};
    std::vector<std::string> expected{"", "", ""};
    for (int round = 0; round < 6; ++round) {
        std::vector<pid_t> children;
        std::vector<std::string> values;
        int done = 0;
        for (size_t k = 0; k < names.size(); ++k) {
            values.push_back("R" + std::to_string(round) + "-" + std::to_string(k));
            const std::string doc = path("doc" + std::to_string(k) + ".xml");
            ASSERT_TRUE(os::writeFile(doc, setDocument(names[k], values[k])));
            children.push_back(start({"--project", project, "set", names[k], doc}, "set" + std::to_string(k)));
        }
        for (size_t k = 0; k < names.size(); ++k) {
            const Result r = finish(children[k], "set" + std::to_string(k));
            if (r.status == 0) {
                expected[k] = values[k];
                ++done;
            } else {  // the one refusal allowed: the others kept the project too long
                EXPECT_EQ(r.status, 1) << r.err;
                EXPECT_TRUE(has(r.err, "in use")) << r.err;
            }
        }
        EXPECT_GE(done, 1) << "round " << round;  // the first to lock always gets through
        const Result get = run({"--project", project, "get"});
        ASSERT_EQ(get.status, 0) << "round " << round << ": " << get.err;
        for (size_t k = 0; k < names.size(); ++k) {
            if (!expected[k].empty()) {
                EXPECT_TRUE(has(get.out, "<fdt:Display string=\"" + expected[k] + "\""))
                    << names[k] << " round " << round;
            }
        }
    }
}

// A path that names no regular file is refused at once, wherever the command names it: a pipe is
// never opened (it would hold the command until someone writes or reads), and the project is
// neither locked nor changed. The test holds the project's lock meanwhile, so a command that took
// it first would end "in use" instead.
TEST_F(ProjectFileTest, APathThatIsNoRegularFileIsRefusedBeforeTheProjectIsLocked) {
    const std::string project = path("project.qdv");
    ASSERT_EQ(run({"--project", project, "new"}).status, 0);
    const std::string saved = os::readFile(project).value_or("");
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    // Where the command names the path ("@"); the others work on the project.
    const std::pair<const char*, std::vector<std::string>> places[] = {
        {"The project", {"--project", "@", "new"}},
        {"The project", {"--project", "@", "get"}},
        {"The parameter document", {"set", "PHYS/TAG_DESC", "@"}},
        {"The device image", {"--device", "@", "upload"}},
        {"The device image", {"--device", "@", "get"}},
        {"The bus log", {"--bus-log", "@", "upload"}},
    };
    for (const std::string& target : {path("pipe"), path("folder"), std::string("/dev/null")}) {
        for (const auto& [what, place] : places) {
            std::vector<std::string> args = place;
            std::replace(args.begin(), args.end(), std::string("@"), target);
            if (args[0] != "--project") args.insert(args.begin(), {"--project", project});
            std::string trace;
            for (const auto& a : args) trace += a + ' ';
            SCOPED_TRACE(trace);
            Result r;
            {
                const com::FileLock held(project);
                r = run(args);
            }
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "qdv730-frame: " + std::string(what) + " " + target + " is not a regular file\n");
            EXPECT_EQ(os::readFile(project).value_or(""), saved);
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists("/dev/null.lock"));
    EXPECT_FALSE(fs::exists(path("pipe.lock")));
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_empty(path("folder")));
}

TEST_F(ProjectFileTest, AProjectBehindALinkIsSavedInPlaceWithItsPermissions) {
    fs::create_directory(path("real"));
    const std::string real = path("real/project.qdv");
    ASSERT_EQ(run({"--project", real, "new"}).status, 0);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real/project.qdv", path("link.qdv"));
    ASSERT_TRUE(os::writeFile(path("tag.xml"), setDocument("PHYS/TAG_DESC", "VIA-LINK")));

    const Result r = run({"--project", path("link.qdv"), "set", "PHYS/TAG_DESC", path("tag.xml")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(path("link.qdv")));
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(has(run({"--project", real, "get", "PHYS/TAG_DESC"}).out, "VIA-LINK"));
}
