/*
 * Tests the class registry in two forms. One is a text file that maps prog ids and class ids to
 * library paths; registerServer and unregisterServer write it, and isProgIdRegistered,
 * classIdFromProgId, libraryFromClassId and readRegistry read it. The other is the in-process
 * table that registerClasses fills and createInstance uses. TempRegistry gives each test its own
 * folder, which is removed before and after the test. module() plays the library side of a server
 * so that LoadedServer can be driven through four plain functions. The last test forks processes
 * that all register into one file at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/Error.h"
#include "platform/com/InProcServer.h"
#include "platform/com/Registry.h"
#include "tests/support/Raised.h"

using namespace com;
using testsupport::raised;
namespace fs = std::filesystem;

namespace {

// Gauge overrides only its type name, which is how the tests tell what createInstance returned.
struct Gauge : Object {
    std::string typeName() const override { return "Gauge"; }
};

// The tests also look this id up in lower case, so class ids match without regard to case.
const char* kGaugeId = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
const char* kDialId = "{11111111-2222-3333-4444-555555555555}";

// Both classes make a Gauge and differ only in prog id and class id. A fresh vector is returned on
// each call.
std::vector<ClassInfo> classes() {
    return {{"Test.Gauge", kGaugeId, [] { return std::make_shared<Gauge>(); }},
            {"Test.Dial", kDialId, [] { return std::make_shared<Gauge>(); }}};
}

class TempRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name make the folder distinct for each process and each
        // test.
        dir_ = fs::temp_directory_path() / ("qdv_reg_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing the folder first clears anything left by an earlier run that had the same
        // process id and test name.
        fs::remove_all(dir_);
        // The file lies in a subfolder that does not exist yet, so registering must create the
        // missing folders.
        file_ = (dir_ / "sub" / "registry.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string file_;
};

// The library side of a server, exercised through the same entry points a loaded library exports.
ServerModule& module() {
    // The static is built once. libraryPath() is derived from the address passed here, and the
    // tests check only that it is nonempty and that registration writes it.
    static ServerModule m(Server{"TestServer", classes()}, reinterpret_cast<const void*>(&module));
    return m;
}
// Each wrapper has the signature of an exported entry point, so LoadedServer can call them without
// loading a library.
HResult testRegister() { return module().registerServer(); }
HResult testUnregister() { return module().unregisterServer(); }
HResult testGetClassObject(const char* id, ObjectPtr* f) { return module().getClassObject(id, f); }
HResult testCanUnload() { return module().canUnloadNow(); }

}  // namespace

TEST_F(TempRegistry, FileRoundTripSurvivesGarbageLines) {
    registerServer("/opt/lib/libgauge.so", classes(), file_);
    EXPECT_TRUE(isProgIdRegistered("test.gauge", file_));
    EXPECT_EQ(classIdFromProgId("Test.Dial", file_), kDialId);
    EXPECT_EQ(libraryFromClassId("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", file_), "/opt/lib/libgauge.so");
    EXPECT_FALSE(isProgIdRegistered("Test.Other", file_));

    {
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        // Every appended line is malformed in its own way: no tabs, an empty prog id, an invalid
        // class id, an empty path, or raw binary bytes. readRegistry must skip each one.
        out << "garbage without tabs\n\tno "
               "progid\t/x\nA\tnot-a-guid\t/x\nB\t{11111111-2222-3333-4444-555555555555}\t\n"
               "\xff\xfe\x00\x01\n";
    }
    EXPECT_EQ(readRegistry(file_).size(), 2u);

    // registering again with another path replaces, never duplicates
    registerServer("/new/libgauge.so", {classes()[0]}, file_);
    // Gauge's line was replaced in place under its new path, so the count of readable entries
    // stays 2.
    EXPECT_EQ(readRegistry(file_).size(), 2u);
    EXPECT_EQ(libraryFromClassId(kGaugeId, file_), "/new/libgauge.so");

    // Unregistering matches on the library path as well, so none of the entries listed under other
    // paths are removed.
    unregisterServer("/elsewhere/lib.so", classes(), file_);  // another library's entries stay
    EXPECT_EQ(readRegistry(file_).size(), 2u);
    // Gauge is now listed under this path and Dial is still under /opt/lib/libgauge.so, so only
    // Gauge's entry goes.
    unregisterServer("/new/libgauge.so", classes(), file_);
    EXPECT_FALSE(isProgIdRegistered("Test.Gauge", file_));
    EXPECT_TRUE(isProgIdRegistered("Test.Dial", file_));
    // lines we could not read are kept as they were
    std::ifstream in(file_);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("garbage without tabs"), std::string::npos);

    // Lines in the file are tab-separated, and a path containing a tab is refused rather than
    // written.
    EXPECT_EQ(raised([&] { registerServer("/bad\tpath", classes(), file_); }), err::InvalidProcedureCall);
    EXPECT_EQ(raised([&] { registerServer("/lib.so", {{"X", "{bad}", nullptr}}, file_); }), err::InvalidProcedureCall);
    // A registry file that does not exist reads as empty instead of raising.
    EXPECT_FALSE(isProgIdRegistered("Test.Gauge", (dir_ / "missing.txt").string()));
}

// Every start registers again: an unchanged registry is not written, and a registry another
// process rewrote is read anew, even right after it was last read.
TEST_F(TempRegistry, UnchangedFileIsNotRewrittenAndRewritesAreSeen) {
    registerServer("/opt/lib/libgauge.so", classes(), file_);
    // Replacing the file through a new file would change its inode, so an unchanged inode after
    // registering again shows the file was left alone.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto first = inode();
    registerServer("/opt/lib/libgauge.so", classes(), file_);
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(libraryFromClassId(kGaugeId, file_), "/opt/lib/libgauge.so");

    // Same size, other library path: only the text tells.
    std::string text;
    {
        std::ifstream in(file_, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // "/opt/" and "/usr/" have the same length, so the file size stays the same after the edit.
    for (size_t at = text.find("/opt/"); at != std::string::npos; at = text.find("/opt/", at))
        text.replace(at, 5, "/usr/");
    // The truncating write reuses the same inode at the same size, so only the changed text can
    // reveal the rewrite to the reader.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(libraryFromClassId(kGaugeId, file_), "/usr/lib/libgauge.so");
}

TEST_F(TempRegistry, DefaultFileFollowsTheEnvironment) {
    // The value is copied into keep because a later setenv may invalidate the pointer getenv
    // returned.
    const char* saved = std::getenv("QDV_REGISTRY");
    std::string keep = saved ? saved : "";
    setenv("QDV_REGISTRY", file_.c_str(), 1);
    EXPECT_EQ(defaultRegistryFile(), file_);
    registerServer("/lib.so", classes());
    EXPECT_TRUE(isProgIdRegistered("Test.Gauge"));
    unsetenv("QDV_REGISTRY");
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    setRegistryFolderName("frame-registry");
    // With QDV_REGISTRY unset, the default becomes XDG_DATA_HOME, then the folder name set just
    // before, then registry.txt.
    EXPECT_EQ(defaultRegistryFile(), (dir_ / "frame-registry" / "registry.txt").string());
    if (saved) setenv("QDV_REGISTRY", keep.c_str(), 1);
}

TEST(Registry, CreatesRegisteredClassesByProgIdOrClassId) {
    // This fills only the in-process table; no file is involved.
    registerClasses(Server{"t", classes()});
    EXPECT_EQ(createInstance("TEST.GAUGE")->typeName(), "Gauge");
    EXPECT_TRUE(createInstance("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"));
    // Two separate calls must give two distinct objects.
    EXPECT_NE(createInstance("Test.Gauge"), createInstance("Test.Gauge"));  // a new object each time
    unregisterClass(kDialId);
    EXPECT_FALSE(isClassRegistered("Test.Dial"));
    EXPECT_EQ(raised([] { createInstance("Test.Dial"); }), err::ClassNotRegistered);
    EXPECT_EQ(raised([] { createInstance("No.Such"); }), err::ClassNotRegistered);
    EXPECT_EQ(raised([] { createObject("No.Such", "/nonexistent/registry.txt"); }), err::ClassNotRegistered);
    EXPECT_EQ(raised([] { registerClass({"X", "{nope}", [] { return ObjectPtr(); }}); }), err::InvalidProcedureCall);
    // Gauge is removed so later tests in the same process do not find it registered.
    unregisterClass("Test.Gauge");
}

TEST_F(TempRegistry, ServerEntryPointsRegisterCreateAndTrackObjects) {
    setenv("QDV_REGISTRY", file_.c_str(), 1);
    // The four functions are handed over directly, in place of entry points found in a loaded
    // library.
    LoadedServer server("test", {testRegister, testUnregister, testGetClassObject, testCanUnload});
    ASSERT_TRUE(server.registerServer());
    EXPECT_TRUE(isProgIdRegistered("Test.Gauge"));
    EXPECT_EQ(libraryFromClassId(kGaugeId), module().libraryPath());
    EXPECT_FALSE(module().libraryPath().empty());

    EXPECT_TRUE(server.canUnloadNow());
    {
        ObjectPtr g = server.create(kGaugeId);
        EXPECT_EQ(g->typeName(), "Gauge");
        // canUnloadNow turns false while g, an object this server made, is alive, and turns true
        // again once g leaves scope.
        EXPECT_FALSE(server.canUnloadNow());  // an object it made is alive
    }
    EXPECT_TRUE(server.canUnloadNow());
    EXPECT_EQ(raised([&] { server.create("{99999999-2222-3333-4444-555555555555}"); }), err::ClassNotRegistered);
    EXPECT_EQ(raised([&] { server.create("not a class id"); }), err::ClassNotRegistered);
    ObjectPtr none;
    // A null class id is answered with the InvalidArg result code instead of an exception.
    EXPECT_EQ(testGetClassObject(nullptr, &none), hr::InvalidArg);

    ASSERT_TRUE(server.unregisterServer());
    EXPECT_FALSE(isProgIdRegistered("Test.Gauge"));
    unsetenv("QDV_REGISTRY");
}

TEST(Registry, LoadingSomethingThatIsNoServerRaises48) {
    EXPECT_EQ(raised([] { loadServer("/nonexistent/libnothing.so"); }), err::DllLoadError);
    // a real shared library without the entry points
    std::string self = ServerModule(Server{}, reinterpret_cast<const void*>(&createInstance)).libraryPath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(raised([&] { loadServer(self); }), err::DllLoadError);
}

TEST_F(TempRegistry, ManyRegistrationsAtOnceAllStay) {
    // Every process registers its own class into one file at the same moment.
    constexpr int kProcesses = 24;  // enough to collide; few enough to finish within the lock wait under the sanitizers
    int start[2];
    // The children block on this pipe until the parent closes both ends. Their reads then return
    // at once, which releases them together.
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child closes its own copy of the write end first, because otherwise that copy would
        // keep the pipe open and its read would never return.
        if (child == 0) {
            ::close(start[1]);
            char c;
            [[maybe_unused]] auto ignored = ::read(start[0], &c, 1);  // returns when the parent lets go
            char id[40];
            // Each child builds a distinct class id from its index.
            std::snprintf(id, sizeof id, "{%08X-2222-3333-4444-555555555555}", i);
            try {
                // Each child leaves through _exit, which skips the handlers the test program
                // registered, and the exit status reports whether registering raised.
                registerServer("/opt/lib/lib" + std::to_string(i) + ".so",
                               {{"Test.Parallel" + std::to_string(i), id, [] { return ObjectPtr(); }}}, file_);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Each child must exit normally with status 0, meaning its registerServer call did not
        // raise.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < kProcesses; ++i)
        EXPECT_TRUE(isProgIdRegistered("Test.Parallel" + std::to_string(i), file_)) << i;
    // Exactly one readable entry per process shows that no concurrent rewrite dropped another
    // process's line.
    EXPECT_EQ(readRegistry(file_).size(), static_cast<size_t>(kProcesses));
}
