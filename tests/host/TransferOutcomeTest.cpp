// What the frame says of an upload or a download: slow answers are waited for one by one, a
// download stands or falls by its writes, and a download the user's level lets write only part of
// says how much went and how much stays in the project only.

#include <gtest/gtest.h>

#include <string>

#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

using TransferOutcome = testsupport::PageCommandFixture;

TEST_F(TransferOutcome, SlowAnswersAreWaitedForOneByOne) {
    deviceImage = "slow.img";
    ASSERT_TRUE(os::writeFile(path(deviceImage), "option answer-delay 300\n"));
    const Result up = run({"--bus-log", path("bus.log"), "upload"});
    EXPECT_EQ(up.status, host::kExitOk) << up.err;
    const std::string bus = read("bus.log");
    EXPECT_EQ(std::count(bus.begin(), bus.end(), '\n'), 453) << "every transaction, 136 s of answers";
    const Result down = run({"download"});
    EXPECT_EQ(down.status, host::kExitOk) << down.err;
}

// The download writes each parameter and reads it back, 280 transactions: the device falls silent
// at its first and last writes and read-backs, or refuses every write.
TEST_F(TransferOutcome, ADownloadStandsOrFallsByItsWrites) {
    deviceImage = "faulty.img";
    const struct {
        const char* options;
        int status;
        const char* said;
    } cases[] = {
        {"option lose-after 0\n", host::kExitRefused,
         "The download failed: write slot 0 index 18: the device was lost; 0 of 1 transactions answered\n"},
        {"option lose-after 1\n", host::kExitRefused,
         "The download failed: read slot 0 index 18: the device was lost, and the writes after it were never sent; 1 "
         "of 2 transactions answered\n"},
        {"option lose-after 277\n", host::kExitRefused,
         "The download failed: read slot 8 index 32: the device was lost, and the writes after it were never sent; "
         "277 of 278 transactions answered\n"},
        {"option lose-after 278\n", host::kExitRefused,
         "The download failed: write slot 8 index 37: the device was lost; 278 of 279 transactions answered\n"},
        {"option lose-after 279\n", host::kExitOk,
         "Cut off: the download was carried out; its read-back was cut off: read slot 8 index 37: the device was "
         "lost\nDownloaded 140 parameter(s) to the device; saved "},
        {"option error-answer B6\n", host::kExitRefused,
         "The download failed: write slot 0 index 18: the device answered with an error (access denied, B6); 0 of 140 "
         "transactions answered, 140 answered with an error\n"},
        {"option busy 2\n", host::kExitOk, "Downloaded 140 parameter(s) to the device; saved "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.options));
        const Result r = run({"download"});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(has(c.status == host::kExitOk ? r.out : r.err, c.said)) << r.out << r.err;
    }
}

TEST_F(TransferOutcome, ADownloadSaysWhatTheUserLevelKeptInTheProject) {
    const struct {
        const char* user;
        int status;
        const char* said;
    } cases[] = {
        {"observer", host::kExitRefused,
         "The download wrote nothing to the device: 140 of the 140 parameters of the download need a higher user "
         "level: they stay in the project only\n"},
        {"operator", host::kExitOk,
         "Downloaded 7 parameter(s) to the device: 133 of the 140 parameters of the download need a higher user "
         "level: they stay in the project only; saved "},
        {"maintenance", host::kExitOk, "Downloaded 140 parameter(s) to the device; saved "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const std::string log = path(std::string(c.user) + ".log");
        const Result r = run({"--user", c.user, "--bus-log", log, "download"});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(has(c.status == host::kExitOk ? r.out : r.err, c.said)) << r.out << r.err;
        // What it says it wrote is what went to the device.
        const std::string bus = read(std::string(c.user) + ".log");
        size_t writes = 0;
        for (size_t at = bus.find(" write "); at != std::string::npos; at = bus.find(" write ", at + 1)) ++writes;
        EXPECT_TRUE(has(c.said, "Downloaded " + std::to_string(writes) + " ") || writes == 0) << writes;
    }
}

}  // namespace
