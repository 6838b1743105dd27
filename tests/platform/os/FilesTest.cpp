#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/com/Error.h"
#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Files, AppendCreatesTheFileAndEndsEachLineWithCrLf) {
    TempDir dir;
    const std::string f = dir.file("TraceInfoFile.txt");
    EXPECT_EQ(os::fileSize(f), -1);
    EXPECT_TRUE(os::appendLine(f, "first"));
    EXPECT_TRUE(os::appendLine(f, ""));
    EXPECT_TRUE(os::appendLine(f, "third"));
    EXPECT_EQ(os::readFile(f), "first\r\n\r\nthird\r\n");
    EXPECT_EQ(os::fileSize(f), 16);
}

TEST(Files, FailuresAreReportedNotThrownUnlessAsked) {
    TempDir dir;
    const std::string noFolder = dir.file("missing/TraceInfoFile.txt");
    EXPECT_FALSE(os::appendLine(noFolder, "x"));
    EXPECT_FALSE(os::appendLine(dir.path(), "x"));  // a folder is no file
    try {
        os::appendLineOrThrow(noFolder, "x");
        ADD_FAILURE() << "no error raised";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), 75);
    }
    EXPECT_FALSE(os::deleteFile(dir.file("none.txt")));
    EXPECT_FALSE(os::deleteFile(dir.path()));
    EXPECT_FALSE(os::readFile(dir.path()).has_value());
}

// A pipe with nobody at its other end, or a device, is refused at once by every reader and
// appender: none of them waits in its open.
TEST(Files, APipeOrADeviceIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null")}) {
        EXPECT_FALSE(os::readFile(path).has_value()) << path;
        EXPECT_FALSE(os::appendText(path, "x")) << path;
        EXPECT_FALSE(os::appendLine(path, "x")) << path;
    }
    const std::string log = dir.file("bus.log");
    EXPECT_TRUE(os::appendText(log, ""));
    EXPECT_TRUE(os::appendText(log, "a\n"));
    EXPECT_TRUE(os::appendText(log, "b\n"));
    EXPECT_EQ(os::readFile(log), "a\nb\n");
}

TEST(Files, SizeExistsAndDelete) {
    TempDir dir;
    const std::string empty = dir.write("empty.txt", "");
    EXPECT_TRUE(os::fileExists(empty));
    EXPECT_EQ(os::fileSize(empty), 0);
    EXPECT_FALSE(os::fileExists(dir.path()));
    EXPECT_EQ(os::fileSize(dir.path()), -1);
    EXPECT_TRUE(os::deleteFile(empty));
    EXPECT_FALSE(os::fileExists(empty));
}

TEST(Files, ReadingIntoABufferGivesExactlyTheFile) {
    TempDir dir;
    const std::string big(200000, 'x');
    std::string buffer = big + big;  // a buffer from an earlier, longer read
    ASSERT_TRUE(os::readFileInto(dir.write("big.txt", big), buffer));
    EXPECT_EQ(buffer, big);
    ASSERT_TRUE(os::readFileInto(dir.write("small.txt", std::string("a\0b", 3)), buffer));
    EXPECT_EQ(buffer, std::string("a\0b", 3));
    EXPECT_FALSE(os::readFileInto(dir.file("none.txt"), buffer));
}

}  // namespace
