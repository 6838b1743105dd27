#pragma once
// Dates and times as documents write them: every lexical form of XML Schema's dateTime and date
// (a fraction of a second, "Z", an offset such as "+01:00" or "-05:00"), read as the time they
// state. A time without a zone is the instance's own time, as the DTM writes its times; one with
// a zone is brought onto that scale (10:00-05:00 is 15:00), so "...T00:00:00", "...T00:00:00.000",
// "...T00:00:00Z" and "...T00:00:00+00:00" are one time.

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace PXKRT02 {

struct XsdTime {
    com::Date time;
    // As text without a zone: a date is the day it states, whatever its zone ("2024-02-29" of
    // "2024-02-29+14:00"); a dateTime is the same time ("2024-02-29T15:00:00" of
    // "2024-02-29T10:00:00-05:00"), with the fraction of a second where it is not 0 (".25").
    std::string text;
};

// nullopt for a text in no form of dateTime or date, a date that does not exist, or a time the
// date scale cannot hold (years 100 to 9999). Blanks around the text are collapsed, as the schema
// types do.
std::optional<XsdTime> readXsdTime(std::string_view text);

// Whether two times are one, to the millisecond: a time read from a document and the one the
// instance holds differ in the last bits of their day fraction.
bool sameTime(com::Date a, com::Date b);

}  // namespace PXKRT02
