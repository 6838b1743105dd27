/*
 * Checks com::format, which turns a Variant into text, in three ways: against user-written number
 * patterns, against named formats and date patterns, and under a changed text locale. Each table
 * row pairs a value and a pattern with the exact text expected. The rows also fix how strings,
 * Empty, Null, Boolean and Currency values are treated before formatting.
 */
#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/com/Variant.h"

using namespace com;

TEST(Format, UserPatterns) {
    struct Case {
        Variant value;
        const char* pattern;
        const char* expected;
    };
    // In "0.0##" the 0 digits always show and the # digits show only when nonzero. So 12.34567
    // gives 12.346, 12.5 gives 12.5 and 12.0 keeps one decimal as 12.0. A numeric string is
    // formatted as its number, while a string that is no number comes back unchanged.
    const Case cases[] = {
        {Variant(2.5), "0", "3"},  // half away from zero, unlike CInt
        {Variant(-2.5), "0", "-3"},
        {Variant(0.4), "0", "0"},
        {Variant(-0.001), "0.00", "0.00"},
        {Variant(12.5), "0.0##", "12.5"},
        {Variant(12.34567), "0.0##", "12.346"},
        {Variant(12.0), "0.0##", "12.0"},
        {Variant(1.0005), "0.000", "1.001"},
        {Variant(2.675), "0.00", "2.68"},         // decided on the 15 digits a Double shows
        {Variant(1.1f), "0.000000", "1.100000"},  // a Single shows its 7 digits, not 1.10000002
        {Variant(1234.5), "0.00E+00", "1.23E+03"},
        {Variant(0.000123), "0.00E+00", "1.23E-04"},
        {Variant(9.999), "0.00E+00", "1.00E+01"},
        {Variant(0.0), "0.00E+00", "0.00E+00"},
        {Variant(-1234567.0), "0.0000E+00", "-1.2346E+06"},
        {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
        {Variant(999.999), "#,##0.00", "1,000.00"},
        {Variant(0.5), "#,##0.00", "0.50"},
        {Variant(7), "00", "07"},
        {Variant(123), "00", "123"},
        {Variant(0), "#", ""},
        {Variant(42), "#", "42"},
        {Variant(0.5), "#.##", ".5"},
        {Variant(0.256), "0.0%", "25.6%"},
        {Variant(5), "0.00 \"kg\"", "5.00 kg"},
        {Variant(-5), "0.0;(0.0)", "(5.0)"},
        {Variant(0), "0.0;(0.0);\"zero\"", "zero"},
        {Variant("12.5"), "0.00", "12.50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant(), "0.00", "0.00"},
        {Variant::null(), "0.00", ""},
        {Variant(true), "0", "-1"},
        {Variant(Currency{123456}), "0.00", "12.35"},
    };
    // The failure message names the pattern and the value's type, because several rows share a
    // pattern and differ only in the kind of value.
    for (const auto& c : cases)
        EXPECT_EQ(format(c.value, c.pattern), c.expected) << c.pattern << " " << typeName(c.value);
}

TEST(Format, NamedFormatsAndDates) {
    // The date and time serial values are added, so d carries both the day and the time of day
    // that the date and time patterns below pick from.
    const Date d{dateSerial(2004, 6, 30).value + timeSerial(14, 5, 9).value};
    struct Case {
        Variant value;
        const char* pattern;
        const char* expected;
    };
    // Time patterns here use a 24-hour clock unless they contain AM/PM, as in "Medium Time" and "h
    // AM/PM", where 14 becomes 2 PM. A string holding a date is read as a date before "yyyy" is
    // applied.
    const Case cases[] = {
        {Variant(1234.5), "Fixed", "1234.50"},
        {Variant(1234.5), "Standard", "1,234.50"},
        {Variant(0.125), "Percent", "12.50%"},
        {Variant(1234.5), "Scientific", "1.23E+03"},
        {Variant(1e20), "General Number", "1E+20"},
        {Variant(1.5), "", "1.5"},
        {Variant(int32_t{3}), "Yes/No", "Yes"},
        {Variant(0), "True/False", "False"},
        {Variant(1), "On/Off", "On"},
        {Variant(d), "General Date", "2004-06-30 14:05:09"},
        {Variant(d), "Short Date", "2004-06-30"},
        {Variant(d), "Long Time", "14:05:09"},
        {Variant(d), "Short Time", "14:05"},
        {Variant(d), "Medium Time", "02:05 PM"},
        {Variant(d), "Long Date", "Wednesday, June 30, 2004"},
        {Variant(d), "dd.mm.yyyy hh:nn", "30.06.2004 14:05"},
        {Variant(d), "d/m/yy h:m:s", "30/6/04 14:5:9"},  // m after h is the minute
        {Variant(d), "mmm ddd", "Jun Wed"},
        {Variant(d), "h AM/PM", "2 PM"},
        {Variant("2004-06-30"), "yyyy", "2004"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.value, c.pattern), c.expected) << c.pattern;

    TextLocale l;
    l.decimalSeparator = ",";
    l.groupSeparator = ".";
    // The guard keeps l in force while g lives, so both checks below see a comma as the decimal
    // separator and a dot as the group separator.
    TextLocaleGuard g(l);
    // The pattern still uses ',' and '.' in their usual meaning, and only the separators in the
    // output change: 1234567.891 becomes 1.234.567,89.
    EXPECT_EQ(format(Variant(1234567.891), "#,##0.00"), "1.234.567,89");
    EXPECT_EQ(format(Variant(1234.5), "0.00E+00"), "1,23E+03");
}
