#pragma once
// The user's number and date conventions. The default is "." as decimal separator, "," for
// thousands and ISO dates with 24-hour time, so the general date reads "yyyy-mm-dd hh:nn:ss".

#include <string>
#include <string_view>

#include "platform/os/Clock.h"

namespace os {

struct Locale {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    // Patterns: yyyy, yy, mm (month), m, dd, d, hh, h, nn (minutes), n, ss, s, and "AM/PM",
    // which makes the hours count 1 to 12; any other character stands as it is.
    std::string shortDate = "yyyy-mm-dd";
    std::string longDate = "dddd, mmmm d, yyyy";  // names of days and months: variant format only
    std::string longTime = "hh:nn:ss";
    std::string shortTime = "hh:nn";
    std::string am = "AM";
    std::string pm = "PM";

    // Short date, a blank, long time.
    std::string generalDate() const { return shortDate + " " + longTime; }
};

const Locale& locale();
// Replaces the current locale; the variant text rules (com::setTextLocale) follow it.
void setLocale(Locale l);

// A local time in one of the patterns above.
std::string formatLocalTime(const LocalTime& t, std::string_view pattern);
// A local time in the locale's general date format (the trace time stamp).
std::string generalDateText(const LocalTime& t);

}  // namespace os
