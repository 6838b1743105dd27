/*
 * Tests the process-wide locale: its default separators and date text, the letter patterns that
 * format a local time, and that setting a locale also reaches com::textLocale. The last test
 * restores the saved locale so later tests see the default again.
 */
#include <gtest/gtest.h>

#include "platform/com/TextLocale.h"
#include "platform/os/Locale.h"

namespace {

TEST(Locale, DefaultsToPointAndIsoDateWith24HourTime) {
    const os::Locale& l = os::locale();
    EXPECT_EQ(l.decimalSeparator, ".");
    EXPECT_EQ(os::generalDateText({2024, 3, 5, 17, 8, 9, 0}), "2024-03-05 17:08:09");
}

TEST(Locale, PatternsFormatLocalTimes) {
    const os::LocalTime t{2007, 1, 2, 0, 5, 6, 0};
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd.mm.yyyy hh:nn:ss", "02.01.2007 00:05:06"},
        {"d/m/yy h:n:s", "2/1/07 0:5:6"},
        {"h:nn AM/PM", "12:05 AM"},
        {"YYYY-MM-DD", "2007-01-02"},
    };
    // Pattern letters match without regard to case and doubled letters pad to two digits. AM/PM
    // switches to a 12-hour clock, so hour 0 shows as 12 AM and hour 13 as 01 PM.
    for (const auto& c : cases) EXPECT_EQ(os::formatLocalTime(t, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(os::formatLocalTime({2007, 1, 2, 13, 0, 0, 0}, "hh AM/PM"), "01 PM");
}

TEST(Locale, SettingTheLocaleReachesTheVariantTextRules) {
    const os::Locale saved = os::locale();
    os::Locale german;
    german.decimalSeparator = ",";
    german.thousandsSeparator = ".";
    german.shortDate = "dd.mm.yyyy";
    os::setLocale(german);
    EXPECT_EQ(com::textLocale().decimalSeparator, ",");
    EXPECT_EQ(com::textLocale().groupSeparator, ".");
    EXPECT_EQ(os::generalDateText({2024, 3, 5, 17, 8, 9, 0}), "05.03.2024 17:08:09");
    os::setLocale(saved);
    EXPECT_EQ(com::textLocale().decimalSeparator, ".");
}

}  // namespace
