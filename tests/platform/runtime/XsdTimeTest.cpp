#include <gtest/gtest.h>

#include "platform/runtime/RuntimeXml.h"
#include "platform/runtime/XsdTime.h"

using namespace PXKRT02;

namespace {

// The time of a calendar day and a time of day, as the date scale holds it.
com::Date at(int y, int m, int d, int h = 0, int mi = 0, double s = 0) {
    return com::Date{com::dateSerial(y, m, d).value + (h * 3600 + mi * 60 + s) / 86400.0};
}

}  // namespace

// Every lexical form of the schema's dateTime and date is the time it states. As text without a
// zone a dateTime is that time and a date the day it states; the text reads back as itself.
TEST(XsdTime, EveryFormIsTheTimeItStates) {
    const struct {
        const char* text;
        com::Date time;
        const char* zoneless;
    } cases[] = {
        {"1900-01-01T00:00:00", at(1900, 1, 1), "1900-01-01T00:00:00"},
        {"1900-01-01T00:00:00.000", at(1900, 1, 1), "1900-01-01T00:00:00"},
        {"1900-01-01T00:00:00Z", at(1900, 1, 1), "1900-01-01T00:00:00"},
        {"1900-01-01T00:00:00+00:00", at(1900, 1, 1), "1900-01-01T00:00:00"},
        {"1900-01-01T00:00:00.000-00:00", at(1900, 1, 1), "1900-01-01T00:00:00"},
        {"2024-05-01T10:30:15.25", at(2024, 5, 1, 10, 30, 15.25), "2024-05-01T10:30:15.25"},
        {"2024-05-01T10:30:15.250Z", at(2024, 5, 1, 10, 30, 15.25), "2024-05-01T10:30:15.25"},
        {"2024-05-01T10:30:15.125+01:00", at(2024, 5, 1, 9, 30, 15.125), "2024-05-01T09:30:15.125"},
        {"2024-05-01T10:30:15.001", at(2024, 5, 1, 10, 30, 15.001), "2024-05-01T10:30:15.001"},
        {"2024-05-01T10:00:00-05:00", at(2024, 5, 1, 15), "2024-05-01T15:00:00"},
        {"2024-05-01T01:00:00+02:00", at(2024, 4, 30, 23), "2024-04-30T23:00:00"},
        {"2024-12-31T22:00:00-14:00", at(2025, 1, 1, 12), "2025-01-01T12:00:00"},
        {"2024-05-01T24:00:00", at(2024, 5, 2), "2024-05-02T00:00:00"},
        {" 2024-05-01T10:00:00Z\n", at(2024, 5, 1, 10), "2024-05-01T10:00:00"},
        {"2024-02-29", at(2024, 2, 29), "2024-02-29"},
        {"2000-02-29T00:00:00", at(2000, 2, 29), "2000-02-29T00:00:00"},
        {"2024-02-29Z", at(2024, 2, 29), "2024-02-29"},
        {"2024-02-29+00:00", at(2024, 2, 29), "2024-02-29"},
        {"2024-02-29-05:00", at(2024, 2, 29, 5), "2024-02-29"},
        {"2024-02-29+01:00", at(2024, 2, 28, 23), "2024-02-29"},
        {"2024-02-29+14:00", at(2024, 2, 28, 10), "2024-02-29"},
        {"2024-02-29-14:00", at(2024, 2, 29, 14), "2024-02-29"},
        {"2024-12-31-12:00", at(2024, 12, 31, 12), "2024-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readXsdTime(c.text);
        ASSERT_TRUE(read);
        EXPECT_TRUE(sameTime(read->time, c.time)) << read->time.value << " for " << c.time.value;
        EXPECT_EQ(read->text, c.zoneless);
        const auto again = readXsdTime(read->text);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text, read->text);
    }
    // The runtime's own reading of a time is the same reader.
    EXPECT_TRUE(
        sameTime(rtxml::typedValue("2024-05-01T10:00:00-05:00", com::VarType::Date)->asDate(), at(2024, 5, 1, 15)));
    EXPECT_TRUE(sameTime(rtxml::typedValue("2024-05-01 10:00:00", com::VarType::Date)->asDate(), at(2024, 5, 1, 10)));
}

TEST(XsdTime, WhatIsNoTimeOfTheSchemaIsRefused) {
    const char* bad[] = {
        "",
        "2024-5-1",
        "24-05-01",
        "2024-02-30",
        "2023-02-29",
        "1900-02-29",
        "2024-04-31",
        "2024-13-01",
        "2024-05-01T",
        "2024-05-01T10:00",
        "2024-05-01T25:00:00",
        "2024-05-01T24:00:01",
        "2024-05-01T10:60:00",
        "2024-05-01T10:00:60",
        "2024-05-01T10:00:00.",
        "2024-05-01T10:00:00+1:00",
        "2024-05-01T10:00:00+15:00",
        "2024-05-01T10:00:00+14:30",
        "2024-05-01T10:00:00ZZ",
        "2024-05-01 10:00:00",
        "0099-12-31",
        "10000-01-01",
        "-2024-05-01",
        "2024-05-01T10:00:00 Z",
        "today",
    };
    for (const char* text : bad) EXPECT_FALSE(readXsdTime(text)) << text;
}

TEST(XsdTime, TimesAreOneToTheMillisecond) {
    const com::Date noon = at(2024, 5, 1, 12);
    EXPECT_TRUE(sameTime(noon, at(2024, 5, 1, 12, 0, 0.0004)));
    EXPECT_FALSE(sameTime(noon, at(2024, 5, 1, 12, 0, 0.002)));
    EXPECT_FALSE(sameTime(noon, at(2024, 5, 1, 12, 0, 1)));
    // Before the scale's day 0 the time of day counts away from zero: still one straight line.
    const auto early = readXsdTime("1899-12-29T06:00:00.000Z");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->text, "1899-12-29T06:00:00");
    EXPECT_TRUE(sameTime(early->time, com::Date{-1.25}));
    EXPECT_FALSE(sameTime(early->time, com::Date{-1.75}));  // 18:00 of that day
    EXPECT_FALSE(sameTime(early->time, com::Date{-0.75}));
}
