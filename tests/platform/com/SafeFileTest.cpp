/*
 * Tests file replacement and locking: replaceFileAtomically, FileLock, resolveLinks and
 * requireRegularOrMissing. The checks cover permissions kept on replace, the umask on new files,
 * the following of links, refusal of paths that are not regular files, lock exclusivity, and saves
 * killed partway through. Each test works in its own TempDir. The local raised returns an error's
 * description text, because these checks look for words in the message.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "platform/com/Error.h"
#include "platform/com/SafeFile.h"
#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Returns the description of a com::Error, or an empty string when nothing was raised; any other
// exception propagates.
std::string raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.description();
    }
    return "";
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // lstat reports a link's own mode rather than its target's, and masking with 07777 drops the
    // file-type bits so only the permission bits are compared.
    return st.st_mode & 07777;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the folder holds besides the file and its lock file.
std::vector<std::string> strays(const TempDir& dir, const std::set<std::string>& expected) {
    // Lists every name in the folder that is not expected, so leftover lock or temporary files
    // show up in the comparison.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (!expected.count(e.path().filename().string())) out.push_back(e.path().filename().string());
    return out;
}

}  // namespace

TEST(SafeFile, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    TempDir dir;
    // Each mode, including the read-only 0444, must still be on the file after it is replaced.
    for (unsigned mode : {0600u, 0640u, 0444u, 0755u}) {
        const std::string file = dir.write("kept", "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        com::replaceFileAtomically(file, "new");
        EXPECT_EQ(os::readFile(file), "new");
        EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
        fs::remove(file);
    }
    // Under umask 022 the new file comes out as 0644, while the file given 0600 stays 0600. The
    // previous mask is then put back.
    const mode_t mask = ::umask(022);
    com::replaceFileAtomically(dir.file("fresh"), "x");
    com::replaceFileAtomically(dir.file("private"), "x", 0600);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.file("fresh")), 0644u);
    EXPECT_EQ(modeOf(dir.file("private")), 0600u);
    // Creating files this way leaves nothing else in the folder.
    EXPECT_EQ(strays(dir, {"fresh", "private"}), std::vector<std::string>{});
}

TEST(SafeFile, ALinkIsFollowedAndItsTargetReplaced) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    const std::string target = dir.write("real/project", "old");
    ::chmod(target.c_str(), 0600);
    // A relative link to a link, and a link whose target does not exist yet.
    fs::create_symlink("real/project", dir.file("first"));
    // Relative targets resolve against the link's folder: second leads to first, which leads to
    // real/project.
    fs::create_symlink("first", dir.file("second"));
    fs::create_symlink("real/later", dir.file("dangling"));

    // The links stay links; only the final target gets the new text, and it keeps its 0600.
    com::replaceFileAtomically(dir.file("second"), "new");
    // The missing target real/later is created where the dangling link points.
    com::replaceFileAtomically(dir.file("dangling"), "made");

    EXPECT_TRUE(fs::is_symlink(dir.file("second")));
    EXPECT_TRUE(fs::is_symlink(dir.file("first")));
    EXPECT_EQ(os::readFile(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling")));
    EXPECT_EQ(os::readFile(dir.file("real/later")), "made");
    EXPECT_EQ(com::resolveLinks(dir.file("second")), dir.file("real/project"));

    // A link that points to itself can never resolve, so the replace is refused with a message
    // about symbolic links.
    fs::create_symlink("loop", dir.file("loop"));
    EXPECT_TRUE(has(raised([&] { com::replaceFileAtomically(dir.file("loop"), "x"); }), "symbolic links"));
}

TEST(SafeFile, APathThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    fs::create_symlink("pipe", dir.file("link-to-pipe"));
    for (const std::string& path :
         {std::string("/dev/null"), dir.file("pipe"), dir.file("folder"), dir.file("link-to-pipe")}) {
        // Each path must be refused by all three calls.
        EXPECT_TRUE(has(raised([&] { com::replaceFileAtomically(path, "x"); }), "is not a regular file")) << path;
        EXPECT_TRUE(has(raised([&] { com::FileLock lock(path, 0); }), "is not a regular file")) << path;
        EXPECT_TRUE(has(raised([&] { com::requireRegularOrMissing(path); }), "is not a regular file")) << path;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    // No lock file appears beside /dev/null, which shows the refusal happens before any lock file
    // is made.
    EXPECT_FALSE(fs::exists("/dev/null.lock"));
    // A path that does not exist passes the check.
    EXPECT_EQ(raised([&] { com::requireRegularOrMissing(dir.file("missing")); }), "");
}

TEST(SafeFile, ALockIsExclusiveUntilReleasedWhicheverLinkNamesTheFile) {
    TempDir dir;
    const std::string file = dir.write("project", "p");
    fs::create_symlink("project", dir.file("alias"));
    {
        com::FileLock held(file);
        // Locks of one file conflict even within one process: a second holder waits, then gives up.
        EXPECT_TRUE(has(raised([&] { com::FileLock again(dir.file("alias"), 0); }), "is in use"));
        // Another file is free meanwhile, even one that does not exist yet.
        com::FileLock other(dir.file("new-file"), 0);
    }
    // Once held has gone out of scope, the same lock can be taken at once.
    EXPECT_EQ(raised([&] { com::FileLock again(dir.file("alias"), 0); }), "");
}

TEST(SafeFile, AKilledSaveLeavesTheOldOrTheNewFileWholeAndNeverBlocksTheNext) {
    TempDir dir;
    const std::string file = dir.file("data");
    // Each save writes 1 MiB, so a kill has a fair chance of landing in the middle of a write.
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    com::replaceFileAtomically(file, a);
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            // The child saves b and a in turn without end, and writes one byte to the pipe after
            // each finished save.
            for (int i = 0;; ++i) {
                com::replaceFileAtomically(file, i % 2 ? a : b);
                if (::write(done[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        // Kill within a random save: after a random number of finished ones.
        char c;
        // The parent waits for 0 to 3 finished saves and then kills the child, which is usually
        // partway through its next save.
        for (int saved = std::uniform_int_distribution<int>(0, 3)(random); saved > 0; --saved)
            ASSERT_EQ(::read(done[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);

        // A missing file reads as empty, which fails the check below.
        const std::string now = os::readFile(file).value_or("");
        // The file must hold one complete version, never a mix of the two or a cut-off one.
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        // The next save must go through despite anything the killed child held or left behind.
        com::replaceFileAtomically(file, "next");
        EXPECT_EQ(os::readFile(file), "next");
        com::replaceFileAtomically(file, a);
    }
    // Whoever takes the lock next clears what the killed writers left; other files stay.
    const std::string unrelated = dir.write("data.notours.tmp", "keep");
    { com::FileLock lock(file, 0); }
    EXPECT_EQ(strays(dir, {"data", "data.lock", "data.notours.tmp"}), std::vector<std::string>{});
    EXPECT_EQ(os::readFile(unrelated), "keep");
}
