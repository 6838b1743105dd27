/*
 * Tests reading the version out of a Linux kernel release string and from the running system. The
 * first three dot-separated numbers give major, minor and build, reading stops at the first
 * non-digit, absent parts are 0, and a too-large number is capped at INT32_MAX.
 */
#include <gtest/gtest.h>

#include "platform/os/OsVersion.h"

namespace {

TEST(OsVersion, KernelReleaseGivesTheNumbersOnPlatform2) {
    const struct {
        const char* release;
        int32_t major, minor, build;
    } cases[] = {
        {"6.8.0-45-generic", 6, 8, 0},
        {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153},
        {"4.19", 4, 19, 0},
        {"6.1-rc7", 6, 1, 0},
        {"", 0, 0, 0},
        {"99999999999999.1.1", 2147483647, 1, 1},  // capped, no overflow
    };
    for (const auto& c : cases) {
        const auto v = os::osVersionFromRelease(c.release);
        EXPECT_EQ(v.platformId, 2) << c.release;
        EXPECT_EQ(v.major, c.major) << c.release;
        EXPECT_EQ(v.minor, c.minor) << c.release;
        EXPECT_EQ(v.build, c.build) << c.release;
    }
    const auto v = os::osVersion();
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.platformId, 2);
    EXPECT_EQ(v.size, 148);
    EXPECT_GT(v.major, 0);
}

}  // namespace
