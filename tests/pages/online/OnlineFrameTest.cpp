// The online parameter page from the command line, on one device image across commands: write
// lock on (a download is then refused by the device), write lock off (the download goes
// through), and a zero-point adjustment followed to its end with "wait".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    r = run({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "40000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr(R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value="Idle")"));
    EXPECT_THAT(r.out, HasSubstr(R"(chkCycle: CheckBox "Follow" value=0)"));
    EXPECT_THAT(r.out, Not(HasSubstr("failed")));  // no write or read error was shown
}

}  // namespace
