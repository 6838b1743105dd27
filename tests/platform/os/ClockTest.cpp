#include <gtest/gtest.h>

#include "platform/os/Clock.h"

namespace {

TEST(OleDate, ConvertsBothWays) {
    struct Case {
        os::LocalTime time;
        double date;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
        {{2024, 2, 29, 18, 0, 0, 0}, 45351.75},  // leap day
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},     // before the epoch the fraction counts forward
        {{2023, 12, 31, 23, 59, 59, 0}, 45291.0 + 86399.0 / 86400.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(os::oleDateFromLocalTime(c.time), c.date) << c.date;
        EXPECT_EQ(os::localTimeFromOleDate(c.date), c.time) << c.date;
    }
    // A fraction that rounds to a whole day moves to the next day.
    EXPECT_EQ(os::localTimeFromOleDate(45291.9999999999), (os::LocalTime{2024, 1, 1, 0, 0, 0, 0}));
}

TEST(VirtualClock, AdvanceAndSleepMoveBothClocksTogether) {
    os::VirtualClock c({2024, 5, 17, 10, 0, 0, 0});
    const int64_t start = c.monotonicMs();
    c.advance(1500);
    c.sleepMs(2500);
    c.sleepMs(-10);  // nothing
    EXPECT_EQ(c.monotonicMs() - start, 4000);
    EXPECT_EQ(c.totalSleptMs(), 2500);
    EXPECT_EQ(c.localNow(), (os::LocalTime{2024, 5, 17, 10, 0, 4, 0}));
    EXPECT_DOUBLE_EQ(c.secondsSinceMidnight(), 36004.0);
}

TEST(VirtualClock, TimeOfDayWrapsAtMidnightWhileTheMonotonicCountGoesOn) {
    os::VirtualClock c({2023, 12, 31, 23, 59, 58, 0});
    const int64_t start = c.monotonicMs();
    EXPECT_DOUBLE_EQ(c.secondsSinceMidnight(), 86398.0);
    c.sleepMs(3000);
    EXPECT_DOUBLE_EQ(c.secondsSinceMidnight(), 1.0);
    EXPECT_EQ(c.localNow(), (os::LocalTime{2024, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(c.monotonicMs() - start, 3000);

    // Setting the wall clock does not move the monotonic count.
    c.setLocalTime({2020, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(c.monotonicMs() - start, 3000);
}

TEST(VirtualClock, InstalledAsTheProgramsClockAndSleeper) {
    auto v = os::installVirtualClock({2024, 1, 1, 8, 0, 0, 0});
    os::sleeper().sleepMs(6000);
    EXPECT_EQ(v->totalSleptMs(), 6000);
    EXPECT_EQ(os::clock().localNow(), (os::LocalTime{2024, 1, 1, 8, 0, 6, 0}));
    EXPECT_DOUBLE_EQ(os::clock().now(), os::oleDateFromLocalTime({2024, 1, 1, 8, 0, 6, 0}));

    os::setClock(nullptr);
    os::setSleeper(nullptr);
    EXPECT_NE(dynamic_cast<os::SystemClock*>(&os::clock()), nullptr);
    EXPECT_NE(dynamic_cast<os::SystemSleeper*>(&os::sleeper()), nullptr);
}

}  // namespace
