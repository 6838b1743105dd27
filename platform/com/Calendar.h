#pragma once
// The proleptic Gregorian calendar as day numbers: the one conversion every date of the
// platform goes through.

#include <cstdint>

namespace com {

// Days from 1970-01-01 to the date (month 1-12, day 1-31).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
// The date of a day counted from 1970-01-01.
void civilFromDays(int64_t days, int& year, int& month, int& day);

bool isLeapYear(int64_t year);
// Days of the month (1-12) in the year.
int daysInMonth(int64_t year, int month);

// Day 0 of the OLE date scale, 1899-12-30, counted from 1970-01-01.
inline constexpr int64_t kOleEpochDays = -25569;

}  // namespace com
