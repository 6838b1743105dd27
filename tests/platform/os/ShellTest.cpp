/*
 * Tests the replaceable shell that opens files. A recording shell installed with setShell logs
 * every request but opens only files that exist. setShell(nullptr) brings back the desktop shell.
 */
#include <gtest/gtest.h>

#include "platform/os/Shell.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Shell, RecordingStandInFailsForMissingFilesLikeTheDesktop) {
    TempDir dir;
    const std::string present = dir.write("DTMHelp1033.chm", "help");
    const std::string missing = dir.file("DTMHelp1031.chm");

    auto rec = std::make_shared<os::RecordingShell>();
    os::setShell(rec);
    EXPECT_FALSE(os::shell().open(missing));
    EXPECT_TRUE(os::shell().open(present));
    EXPECT_EQ(rec->requested, (std::vector<std::string>{missing, present}));
    EXPECT_EQ(rec->opened, (std::vector<std::string>{present}));

    // Resetting keeps the recording shell from leaking into later tests.
    os::setShell(nullptr);
    EXPECT_NE(dynamic_cast<os::DesktopShell*>(&os::shell()), nullptr);
    // The desktop shell starts nothing for a file that is not there.
    EXPECT_FALSE(os::shell().open(missing));
}

}  // namespace
