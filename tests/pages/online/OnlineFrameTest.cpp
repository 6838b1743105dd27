// The online parameter page from the command line, on one device image across commands: write
// lock on (a download is then refused by the device), write lock off (the download goes
// through), and a zero-point adjustment followed to its end with "wait".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/Qdv730Parameters.h"
#include "tests/support/CommandLineFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every command on one device image.
class OnlineFrameTest : public testsupport::CommandLineFixture {
  protected:
    OnlineFrameTest() { deviceImage = "dev.img"; }
};

TEST_F(OnlineFrameTest, WriteLockAndZeroPointAdjustmentFromTheCommandLine) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);

    Result r = run(
        {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Write lock on"));
    EXPECT_THAT(r.out, HasSubstr("-> Yes"));
    EXPECT_EQ(run({"download"}).status, host::kExitRefused);

    r = run(
        {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockDeactivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_EQ(run({"download"}).status, host::kExitOk);

    // Started and seen adjusting, then followed to its end on the page's clock.
    r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "4500"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(
        r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Adjustment running")"));
    // The device finishes on its own; the read button shows it.
    r = run({"page", "20", "wait", "40000", "click", "ctlCalib.cmdRead", "wait", "2000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Idle")"));
    EXPECT_THAT(r.out, HasSubstr(R"(chkCycle: CheckBox "Follow" value=0)"));
    EXPECT_THAT(r.out, Not(HasSubstr("failed")));  // no write or read error was shown
}

// A start the device refuses is told and shows "Failed"; the status bar's next read of the idle
// device, whose converter status is clear, shows it idle.
TEST_F(OnlineFrameTest, ARefusedZeroPointStartShowsFailedUntilTheNextReadOfTheIdleDevice) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    ASSERT_TRUE(
        os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + "option zero-point-adjust refuse\n"));
    const Result r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "4500"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_THAT(r.err, HasSubstr("'ctlCalib.cmdZeroAdjust' was not carried out"));
    EXPECT_THAT(r.out, HasSubstr("Message: Writing to the device failed. -> OK"));
    EXPECT_THAT(r.out, HasSubstr("ctlCycle: ctlCycle cycling"));
    EXPECT_THAT(r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Idle")"));
    const std::string shown = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Failed")";
    EXPECT_THAT(run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}).out, HasSubstr(shown));
}

// A second start refused because the device still adjusts (the adjustment hangs) is told as
// failed, but what the page shows then follows the device, in that command and the next: running,
// rather than "Failed" while the device adjusts.
TEST_F(OnlineFrameTest, ARefusedSecondStartOnAHangingAdjustmentFollowsTheDevice) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    ASSERT_TRUE(
        os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + "option zero-point-adjust hang\n"));
    const std::string shown = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value=)";
    Result r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(shown + R"("Adjustment running")"));

    r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "4500"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_THAT(r.err, HasSubstr("the device answered with an error (state conflict, B5)"));
    EXPECT_THAT(r.out, HasSubstr("Message: Writing to the device failed. -> OK"));
    EXPECT_THAT(r.out, HasSubstr(shown + R"("Adjustment running")"));

    r = run({"page", "20", "wait", "8000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(shown + R"("Adjustment running")"));
}

}  // namespace
