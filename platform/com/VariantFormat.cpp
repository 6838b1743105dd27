// Dates, Format, Val, IsNumeric and TypeName.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/com/Calendar.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantInternal.h"

namespace com {

using detail::parseNumber;
using detail::realText;

namespace {

// Throws Error with the given number and never returns, so callers can use it where a value would
// otherwise be needed.
[[noreturn]] void raise(int32_t number) { throw Error(number); }

// ---- Calendar ------------------------------------------------------------------------------

constexpr int64_t kSerialEpoch = kOleEpochDays;

// Maps two-digit years into a window: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999,
// and 100 or more stay as they are; for example 29 gives 2029 and 30 gives 1930. Negative inputs
// also take the first branch.
int windowYear(int y) { return y < 30 ? 2000 + y : (y < 100 ? 1900 + y : y); }

// Indexed by month minus one; "mmm" takes the first three letters of a name and "mmmm" the whole
// name.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by weekday minus one, so weekday 1 is Sunday; "ddd" uses the first three letters.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool ieq(char a, char b) {
    // Both bytes go through unsigned char before tolower, because the C functions need a value in
    // unsigned char range.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool istarts(std::string_view s, size_t i, std::string_view what) {
    // Requires i <= s.size(); the subtraction is unsigned, so this bound test must come before any
    // indexing.
    if (s.size() - i < what.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (!ieq(s[i + k], what[k])) return false;
    return true;
}

// Equal length plus a case-insensitive prefix match gives whole-string equality, so named formats
// match in any case, such as "short date".
bool iequal(std::string_view a, std::string_view b) { return a.size() == b.size() && istarts(a, 0, b); }

// ---- Date patterns -------------------------------------------------------------------------

std::string pad2(int v) {
    char b[16];
    // Pads to at least two digits: 7 gives "07", while 123 stays "123".
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string formatDate(Date date, std::string_view pat);

// Literal text of a pattern: "quoted", \x, and characters that are no placeholder.
bool takeLiteral(std::string_view pat, size_t& i, std::string& out) {
    // Requires i < pat.size(). A quoted run is copied without its quotes and i moves past the
    // closing quote; for anything neither quoted nor escaped it returns false and leaves i
    // unchanged for the caller.
    char c = pat[i];
    if (c == '"') {
        size_t e = pat.find('"', i + 1);
        // An unclosed quote takes the rest of the pattern, and i then ends one past the end, which
        // stops the callers' while loops.
        if (e == std::string_view::npos) e = pat.size();
        out += pat.substr(i + 1, e - i - 1);
        i = e + 1;
        return true;
    }
    // A lone trailing backslash is not taken here and reaches the caller as an ordinary character.
    if (c == '\\' && i + 1 < pat.size()) {
        out += pat[i + 1];
        i += 2;
        return true;
    }
    return false;
}

std::string formatDate(Date date, std::string_view pat) {
    const TextLocale& loc = textLocale();
    DateParts p = dateParts(date);
    bool twelve = false;
    // One AM/PM, AMPM or A/P marker anywhere switches every h in the pattern to the 12-hour clock,
    // including hours written before the marker.
    for (size_t i = 0; i < pat.size(); ++i)
        if (istarts(pat, i, "AM/PM") || istarts(pat, i, "A/P") || istarts(pat, i, "AMPM")) twelve = true;
    std::string out;
    // Tells "m" to mean minutes when it follows an hour, as in "h:mm"; otherwise "m" is the month.
    bool lastWasHour = false;
    size_t i = 0;
    while (i < pat.size()) {
        if (takeLiteral(pat, i, out)) continue;
        // Lowercasing lets placeholders match in either case; the A/P branch below still reads the
        // original case.
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pat[i])));
        if (istarts(pat, i, "AM/PM")) {
            out += p.hour < 12 ? loc.am : loc.pm;
            i += 5;
            continue;
        }
        if (istarts(pat, i, "AMPM")) {
            out += p.hour < 12 ? loc.am : loc.pm;
            i += 4;
            continue;
        }
        if (istarts(pat, i, "A/P")) {
            // The case of the A in the pattern picks the case of the output: "A/P" gives "A" or
            // "P", "a/p" gives "a" or "p".
            bool upper = pat[i] == 'A';
            out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        // A run counts repeats of the same letter regardless of case, so "Dd" counts as "dd", and
        // the whole run is consumed as one token.
        size_t run = 1;
        while (i + run < pat.size() && ieq(pat[i + run], pat[i])) ++run;
        bool hour = false;
        switch (c) {
            case 'd':
                // One d gives the day, two pad it, three and four give the short and full weekday
                // name, five the locale's short date and six or more its long date; those two
                // recurse, so the locale patterns must not hold such runs themselves.
                if (run == 1)
                    out += std::to_string(p.day);
                else if (run == 2)
                    out += pad2(p.day);
                else if (run == 3)
                    out += std::string(kDayNames[p.weekday - 1]).substr(0, 3);
                else if (run == 4)
                    out += kDayNames[p.weekday - 1];
                else if (run == 5)
                    out += formatDate(date, loc.shortDate);
                else
                    out += formatDate(date, loc.longDate);
                break;
            case 'm':
                // Only one or two m's after an hour become minutes; "mmm" after an hour still
                // gives the month name.
                if (lastWasHour && run <= 2) {
                    out += run == 1 ? std::to_string(p.minute) : pad2(p.minute);
                } else if (run == 1) {
                    out += std::to_string(p.month);
                } else if (run == 2) {
                    out += pad2(p.month);
                } else if (run == 3) {
                    out += std::string(kMonthNames[p.month - 1]).substr(0, 3);
                } else {
                    out += kMonthNames[p.month - 1];
                }
                break;
            case 'y':
                if (run == 1) {
                    // A single y gives the day of the year as the serial distance from 1 January
                    // plus one: 1 March 2024 is 31 + 29 days past 1 January, so it prints 61.
                    out += std::to_string(static_cast<int>(std::floor(dateSerial(p.year, p.month, p.day).value -
                                                                      dateSerial(p.year, 1, 1).value)) +
                                          1);
                } else if (run == 2) {
                    // Two y's give the last two digits of the year; three or more give it with at
                    // least four digits.
                    out += pad2(p.year % 100);
                } else {
                    char b[16];
                    std::snprintf(b, sizeof b, "%04d", p.year);
                    out += b;
                }
                break;
            case 'h': {
                // On the 12-hour clock hour 0 becomes 12 and 13 becomes 1, while 12 stays 12.
                int h = twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
                out += run == 1 ? std::to_string(h) : pad2(h);
                hour = true;
                break;
            }
            // Unlike m, n means minutes whatever precedes it.
            case 'n':
                out += run == 1 ? std::to_string(p.minute) : pad2(p.minute);
                break;
            case 's':
                out += run == 1 ? std::to_string(p.second) : pad2(p.second);
                break;
            case 'w':
                out += std::to_string(p.weekday);
                break;
            case 'q':
                // Quarter of the year: August, month 8, gives 7 / 3 + 1 = 3.
                out += std::to_string((p.month - 1) / 3 + 1);
                break;
            case 'c':
                // A run of c's prints the general date text once, because the whole run is
                // consumed.
                out += detail::generalDateText(date);
                break;
            default:
                // Any other character, such as "/", ":" or "-", is copied as it stands, the whole
                // run at once.
                out.append(pat.substr(i, run));
                break;
        }
        // Colons and spaces keep the hour flag, so "h:m" and "h m" both read m as minutes; literal
        // text and AM/PM markers leave through their continue before this line, so they keep it
        // too.
        if (c != ':' && c != ' ') lastWasHour = hour;
        i += run;
    }
    return out;
}

// ---- Number patterns -----------------------------------------------------------------------

// Decimal digits with the point after intLen of them (intLen may be negative or past the end).
struct Digits {
    // Trailing zeros are stripped, and an empty string means the value zero with intLen 0.
    std::string digits;
    // Digits "125" with intLen 1 read as 1.25, with intLen -1 as 0.0125 and with intLen 5 as
    // 12500.
    int intLen = 0;
};

// The value's decimal digits, as many significant ones as the kind shows.
Digits decimalDigits(double v, int significant) {
    Digits d;
    if (v == 0) return d;
    char buf[64];
    // With significant - 1 decimals the mantissa holds exactly `significant` digits: 1234.5 with
    // 15 prints 1.23450000000000E+03, which leaves digits "12345" once the zeros are trimmed.
    std::snprintf(buf, sizeof buf, "%.*E", significant - 1, v);
    const char* e = std::strchr(buf, 'E');
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    // A mantissa d.ddd with exponent e has e + 1 digits before the point, so the 1234.5 example
    // gets intLen 3 + 1 = 4.
    d.intLen = std::atoi(e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.intLen = 0;
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void roundDigits(Digits& d, int decimals) {
    int keep = d.intLen + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // With keep below zero the first digit lies at least two places past the last kept one, so the
    // value is under half a unit and becomes zero, e.g. 0.004 with one decimal.
    if (keep < 0) {
        d = {};
        return;
    }
    // Only the first dropped digit decides; the digits are a magnitude, so a tie moves away from
    // zero.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.intLen;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Trims zeros again so the Digits rule holds; "100" with intLen 2 becomes "1", still reading
    // as 10.
    if (d.digits.empty()) d.intLen = 0;
}

struct NumberPattern {
    // Literal text before the first placeholder and after the numeric part; a % in either sets
    // percent.
    std::string prefix, suffix;
    int intDigits = 0;  // placeholders before the point
    int intZeros = 0;   // of them '0'
    // Set by a comma between two integer placeholders, as in "#,##0".
    bool group = false;
    bool point = false;
    // maxDecimals counts every placeholder after the point, minDecimals only up to the last 0:
    // ".0#0#" gives 3 and 4.
    int minDecimals = 0, maxDecimals = 0;
    bool scientific = false;
    bool expPlus = false;  // E+ shows the sign always, E- only when negative
    char expChar = 'E';
    // Placeholders after E+ or E-, giving the minimum width of the exponent.
    int expDigits = 0;
    int scale = 0;  // thousands dividers (commas before the point)
    bool percent = false;
};

NumberPattern parseNumberPattern(std::string_view pat) {
    NumberPattern np;
    enum { Prefix, Int, Frac, Exp, Suffix } state = Prefix;
    // Commas in the integer part wait here until the next character decides: a following
    // placeholder makes them grouping, while a point or the end of the integer part makes each one
    // divide by 1000. "#,##0" groups, "0,," divides twice and "#,##0,.00" does both.
    int pendingCommas = 0;
    size_t i = 0;
    auto literal = [&](std::string& into) {
        if (takeLiteral(pat, i, into)) return;
        // A % inside quotes is copied by takeLiteral before this test and does not scale the
        // value.
        if (pat[i] == '%') np.percent = true;
        into += pat[i++];
    };
    while (i < pat.size()) {
        char c = pat[i];
        bool placeholder = c == '0' || c == '#';
        switch (state) {
            // Before the first placeholder, commas and E are literal prefix text, but a point
            // starts the fraction at once, so ".00" has no integer placeholders.
            case Prefix:
            case Int:
                if (placeholder) {
                    if (pendingCommas) np.group = true;
                    pendingCommas = 0;
                    ++np.intDigits;
                    if (c == '0') ++np.intZeros;
                    state = Int;
                    ++i;
                } else if (c == ',' && state == Int) {
                    ++pendingCommas;
                    ++i;
                } else if (c == '.') {
                    np.scale += pendingCommas;
                    pendingCommas = 0;
                    np.point = true;
                    state = Frac;
                    ++i;
                } else if ((c == 'E' || c == 'e') && state == Int && i + 1 < pat.size() &&
                           (pat[i + 1] == '+' || pat[i + 1] == '-')) {
                    np.scientific = true;
                    np.expChar = c;
                    np.expPlus = pat[i + 1] == '+';
                    state = Exp;
                    i += 2;
                } else if (state == Int) {
                    np.scale += pendingCommas;
                    pendingCommas = 0;
                    state = Suffix;
                } else {
                    literal(np.prefix);
                }
                break;
            case Frac:
                if (placeholder) {
                    ++np.maxDecimals;
                    if (c == '0') np.minDecimals = np.maxDecimals;
                    ++i;
                } else if ((c == 'E' || c == 'e') && i + 1 < pat.size() && (pat[i + 1] == '+' || pat[i + 1] == '-')) {
                    np.scientific = true;
                    np.expChar = c;
                    np.expPlus = pat[i + 1] == '+';
                    state = Exp;
                    i += 2;
                } else {
                    // The first character that is neither a placeholder nor an exponent ends the
                    // fraction, again without being consumed.
                    state = Suffix;
                }
                break;
            case Exp:
                if (placeholder) {
                    ++np.expDigits;
                    ++i;
                } else {
                    state = Suffix;
                }
                break;
            // In Suffix everything is literal, even 0 and #: "0 0" gives one integer placeholder
            // and the suffix " 0".
            case Suffix:
                literal(np.suffix);
                break;
        }
    }
    // Commas still pending at the end, as in "0,", scale too.
    np.scale += pendingCommas;
    return np;
}

// Three digits or fewer, or an empty separator, return the input unchanged.
std::string groupDigits(const std::string& intPart, const std::string& sep) {
    if (intPart.size() <= 3 || sep.empty()) return intPart;
    std::string out;
    // The first group takes the remainder so the rest hold three: "1234567" has 7 % 3 = 1 leading
    // digit and gives "1,234,567"; a remainder of 0 means a full first group.
    size_t first = intPart.size() % 3;
    if (first == 0) first = 3;
    out = intPart.substr(0, first);
    for (size_t i = first; i < intPart.size(); i += 3) out += sep + intPart.substr(i, 3);
    return out;
}

// Formats |v| with one pattern section; `negative` puts a minus in front when the result is not zero.
std::string formatSection(double v, int significant, std::string_view pat, bool negative) {
    const TextLocale& loc = textLocale();
    NumberPattern np = parseNumberPattern(pat);
    // Percent multiplies before the scale commas divide, and both act before the digits are taken,
    // so rounding sees the value as shown.
    if (np.percent) v *= 100;
    for (int k = 0; k < np.scale; ++k) v /= 1000;
    Digits d = decimalDigits(std::fabs(v), significant);
    std::string body;
    if (np.scientific) {
        // Keeps as many digits before the point as there are integer placeholders, at least one,
        // and moves the rest into the exponent: 1234.5 with "0.00E+00" has intLen 4, so the
        // exponent is 3 and the digits round to 1.23.
        int intPlaces = std::max(np.intDigits, 1);
        int exponent = 0;
        if (!d.digits.empty()) {
            exponent = d.intLen - intPlaces;
            d.intLen = intPlaces;
            roundDigits(d, np.maxDecimals);
            if (d.intLen > intPlaces) {  // 9.99 rounded up to 10.0
                // One more exponent step and a second rounding restore intPlaces, so 9.996 with
                // "0.00E+00" ends as 1.00E+01.
                ++exponent;
                d.intLen = intPlaces;
                roundDigits(d, np.maxDecimals);
            }
        }
        // The integer part is the first intLen digits, filled with zeros when fewer remain: "1"
        // with intLen 2 gives "10".
        std::string ip = d.digits.substr(0, std::min<size_t>(d.digits.size(), std::max(d.intLen, 0)));
        ip.append(static_cast<size_t>(std::max(0, d.intLen - static_cast<int>(ip.size()))), '0');
        while (ip.size() < static_cast<size_t>(np.intZeros)) ip.insert(ip.begin(), '0');
        if (ip.empty() && d.digits.empty()) ip = np.intZeros ? "0" : "";
        // The fraction is whatever follows intLen, then padded with zeros to minDecimals.
        std::string fp = d.digits.size() > static_cast<size_t>(d.intLen) ? d.digits.substr(d.intLen) : "";
        while (fp.size() < static_cast<size_t>(np.minDecimals)) fp += '0';
        body = ip;
        if (np.point) body += loc.decimalSeparator + fp;
        body += np.expChar;
        // The exponent shows '-' whenever it is negative and '+' only for E+, so with E- a zero or
        // positive exponent has no sign; it is then zero-padded to expDigits.
        if (exponent < 0)
            body += '-';
        else if (np.expPlus)
            body += '+';
        std::string ex = std::to_string(std::abs(exponent));
        while (ex.size() < static_cast<size_t>(np.expDigits)) ex.insert(ex.begin(), '0');
        body += ex;
    } else {
        // Rounding to maxDecimals comes first; a pattern without a point has maxDecimals 0 and
        // rounds to a whole number.
        roundDigits(d, np.maxDecimals);
        std::string ip, fp;
        if (d.intLen > 0) {
            ip = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.intLen));
            // Digits shorter than intLen are filled with zeros: "12" with intLen 4 gives "1200".
            ip.append(d.intLen - ip.size(), '0');
            fp = d.digits.size() > static_cast<size_t>(d.intLen) ? d.digits.substr(d.intLen) : "";
        } else {
            // A value below 1 has intLen 0 or less, so the fraction starts with -intLen zeros:
            // "125" with intLen -1 gives "0125"; rounding has already cut it to at most
            // maxDecimals.
            fp = std::string(static_cast<size_t>(-d.intLen), '0') + d.digits;
            if (d.digits.empty()) fp.clear();
        }
        while (ip.size() < static_cast<size_t>(np.intZeros)) ip.insert(ip.begin(), '0');
        // Padding to intZeros happens before grouping, so 0.5 gives "0.50" with "0.00" but ".50"
        // with "#.00", taking "." as the separator; grouping then splits the padded digits.
        if (np.group) ip = groupDigits(ip, loc.groupSeparator);
        while (fp.size() < static_cast<size_t>(np.minDecimals)) fp += '0';
        body = ip;
        if (np.point) body += loc.decimalSeparator + fp;
    }
    // Zero is judged after rounding, so -0.001 with "0.00" prints "0.00" without a minus; a minus
    // goes before the prefix.
    bool zero = d.digits.empty();
    return (negative && !zero ? "-" : "") + np.prefix + body + np.suffix;
}

// Splits at each ';' outside double quotes and always returns at least one section;
// "0.00;(0.00);\"zero\"" gives three, and a trailing ';' gives an empty last section, which
// formatNumber treats as absent.
std::vector<std::string_view> splitSections(std::string_view pat) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pat[i] == '"') quoted = !quoted;
        if (pat[i] == '\\') ++i;
        if (!quoted && i < pat.size() && pat[i] == ';') {
            out.push_back(pat.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pat.substr(start));
    return out;
}

bool isDatePattern(std::string_view pat) {
    bool letters = false;
    for (size_t i = 0; i < pat.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pat[i])));
        if (c == '"') {
            size_t e = pat.find('"', i + 1);
            i = e == std::string_view::npos ? pat.size() : e;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') return false;
        if (std::strchr("dmyhnswqc", c)) letters = true;
    }
    return letters;
}

// Maps a number format name to its pattern; entries without one are answered in format before its
// table lookup, which skips them.
struct NamedFormat {
    const char* name;
    const char* pattern;  // nullptr: handled in code
};

// Currency here uses the same pattern as Standard.
constexpr NamedFormat kNamedNumberFormats[] = {
    {"Fixed", "0.00"},          {"Standard", "#,##0.00"}, {"Percent", "0.00%"},
    {"Scientific", "0.00E+00"}, {"Currency", "#,##0.00"}, {"General Number", nullptr},
    {"Yes/No", nullptr},        {"True/False", nullptr},  {"On/Off", nullptr},
};

std::string formatNumber(double v, int significant, std::string_view pattern) {
    auto sections = splitSections(pattern);
    // A nonempty second section formats a negative by its magnitude without an automatic minus, so
    // "0.00;(0.00)" turns -1.5 into "(1.50)"; an empty one, as in "0;;\"none\"", falls back to the
    // first section with a minus.
    if (v < 0 && sections.size() >= 2 && !sections[1].empty())
        return formatSection(-v, significant, sections[1], false);
    // The zero section applies only to an exact zero; 0.001 goes to the first section even when it
    // rounds to 0.
    if (v == 0 && sections.size() >= 3 && !sections[2].empty())
        return formatSection(0, significant, sections[2], false);
    return formatSection(std::fabs(v), significant, sections[0], v < 0);
}

}  // namespace

// ---- Dates ---------------------------------------------------------------------------------

Date dateSerial(int year, int month, int day) {
    // The year is windowed before the month carries: month 13 adds a year and gives January, month
    // 0 takes one away and gives December, so dateSerial(99, 13, 1) is January 2000.
    int64_t y = windowYear(year);
    int64_t m0 = static_cast<int64_t>(month) - 1;
    // For negative m0 the division rounds down by hand: m0 = -1 gives -((11 + 1) / 12) = -1 year
    // and m = 12.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    int64_t m = ((m0 % 12) + 12) % 12 + 1;
    // The year limits are checked after the carry, so a month can push an accepted year out of
    // range and raise.
    if (y < 100 || y > 9999) raise(err::InvalidProcedureCall);
    // The day is an offset from the first of the month, so day 0 is the last day of the previous
    // month and dateSerial(2024, 1, 32) is 1 February 2024.
    double v = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(m), 1) - kSerialEpoch + day - 1);
    // The serial is bounded as well, so a large day offset raises even when the year passed.
    if (v < -657434.0 || v > 2958465.0) raise(err::InvalidProcedureCall);
    return {v};
}

// No range check or carry: 6:00:00 gives 0.25, 36 hours gives 1.5, and negative parts give a
// negative fraction.
Date timeSerial(int hour, int minute, int second) {
    double secs = static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60 + second;
    return {secs / 86400.0};
}

DateParts dateParts(Date d) {
    DateParts p;
    double days = std::trunc(d.value);
    // The time is the magnitude of the fraction, so -1.25 is day -1 at 06:00, the same reading
    // parseDate produces for negative dates.
    double frac = std::fabs(d.value - days);
    auto secs = static_cast<int64_t>(std::llround(frac * 86400.0));
    // Seconds round to the nearest; a fraction that rounds to a full 86400 seconds becomes
    // midnight of the next day number.
    if (secs >= 86400) {
        secs -= 86400;
        days += 1;
    }
    auto day = static_cast<int64_t>(days);
    civilFromDays(day + kSerialEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    // The modulus is kept non-negative for negative day numbers: day 0 gives 7 and day 1 gives 1,
    // which kDayNames reads as Saturday and Sunday.
    p.weekday = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    return p;
}

// Accepts an optional date "a<sep>b<sep>c" with one of -, / or . used twice, an optional T, and an
// optional time "h:n" or "h:n:s" with an AM/PM marker; blanks may surround the parts, the whole
// text must be consumed and at least one part must be present. On false, out stays unchanged.
bool parseDate(std::string_view text, Date& out) {
    std::string_view s = text;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    // At most nine digits are read per number so the value fits in int; a longer run is left for
    // the following reads.
    auto number = [&](int& v, int& width) {
        size_t start = i;
        int64_t acc = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) acc = acc * 10 + (s[i++] - '0');
        width = static_cast<int>(i - start);
        v = static_cast<int>(acc);
        return width > 0;
    };
    skipBlanks();
    bool haveDate = false, haveTime = false;
    double dateValue = 0, timeValue = 0;

    size_t save = i;
    int a, wa;
    // If the first number is not followed by a date separator, i is rewound so it can be read
    // again as the hour, as in "10:30".
    if (number(a, wa) && i < s.size() && (s[i] == '-' || s[i] == '/' || s[i] == '.')) {
        char sep = s[i++];
        int b, wb, c, wc;
        // Once a separator is seen the date must be complete; a partial date rejects the whole
        // text instead of falling back to a time.
        if (!number(b, wb) || i >= s.size() || s[i] != sep) return false;
        ++i;
        if (!number(c, wc)) return false;
        int y, m, dd;
        // A first number of three or more digits means year, month, day, as in "2024-03-05".
        if (wa >= 3) {
            y = a, m = b, dd = c;
        } else {
            // the order of the locale's short date
            const std::string& sd = textLocale().shortDate;
            // Otherwise the positions of y, m and d in the locale's short date rank the three
            // numbers: "dd/mm/yyyy" ranks d 0, m 1, y 2, so "5/3/2024" is 5 March. A pattern
            // lacking one of the letters falls back to year, month, day.
            size_t py = sd.find_first_of("yY"), pm = sd.find_first_of("mM"), pd = sd.find_first_of("dD");
            if (py == std::string::npos || pm == std::string::npos || pd == std::string::npos) py = 0, pm = 1, pd = 2;
            int parts[3] = {a, b, c};
            int rank_y = (py > pm) + (py > pd), rank_m = (pm > py) + (pm > pd), rank_d = (pd > py) + (pd > pm);
            y = parts[rank_y], m = parts[rank_m], dd = parts[rank_d];
            // When the year is not the last field, a third number of three or more digits is
            // rejected: under "yy/mm/dd", "5/3/2024" fails.
            if (rank_y != 2 && wc >= 3) return false;
        }
        y = windowYear(y);
        // Checks run after windowing, and the day must exist in that month, so "2/30/2024" fails
        // in a month-first locale.
        if (m < 1 || m > 12 || y < 100 || y > 9999 || dd < 1 || dd > daysInMonth(y, m)) return false;
        dateValue = dateSerial(y, m, dd).value;
        haveDate = true;
        skipBlanks();
        // A T may join date and time, as in "2024-03-05T10:30".
        if (i < s.size() && (s[i] == 'T' || s[i] == 't') && haveDate) ++i;
        save = i;
    } else {
        i = save;
    }

    int h, wh;
    if (number(h, wh)) {
        int n = 0, sec = 0, w;
        // A number without a following colon is not a time, so a lone "12", or a date followed by
        // "10", fails.
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        if (!number(n, w)) return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!number(sec, w)) return false;
        }
        skipBlanks();
        const TextLocale& loc = textLocale();
        bool pm = false, am = false;
        if (i < s.size()) {
            // The locale's PM and AM strings are tried first, then the English ones, each
            // case-insensitively, with PM before AM.
            if (!loc.pm.empty() && istarts(s, i, loc.pm)) {
                pm = true, i += loc.pm.size();
            } else if (!loc.am.empty() && istarts(s, i, loc.am)) {
                am = true, i += loc.am.size();
            } else if (istarts(s, i, "PM")) {
                pm = true, i += 2;
            } else if (istarts(s, i, "AM")) {
                am = true, i += 2;
            }
        }
        if (am || pm) {
            if (h < 1 || h > 12) return false;
            // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM
            // becomes 13.
            h = h % 12 + (pm ? 12 : 0);
        }
        // Without a marker the hour may be 0 to 23; minutes and seconds must stay below 60.
        if (h > 23 || n > 59 || sec > 59) return false;
        timeValue = timeSerial(h, n, sec).value;
        haveTime = true;
    }
    skipBlanks();
    if (i != s.size() || (!haveDate && !haveTime)) return false;
    // a time on a date before the epoch counts forward within that day
    out.value = dateValue < 0 ? dateValue - timeValue : dateValue + timeValue;
    return true;
}

namespace detail {

std::string generalDateText(Date d) {
    const TextLocale& loc = textLocale();
    DateParts p = dateParts(d);
    bool hasTime = p.hour || p.minute || p.second;
    // The date counts as absent only on 30 December 1899; a value with no time prints the short
    // date alone, even on that day, and one with both prints the short date, a space and the long
    // time.
    bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    if (!hasDate && hasTime) return formatDate(d, loc.longTime);
    if (!hasTime) return formatDate(d, loc.shortDate);
    return formatDate(d, loc.shortDate) + " " + formatDate(d, loc.longTime);
}

}  // namespace detail

// ---- Format --------------------------------------------------------------------------------

std::string format(const Variant& v, std::string_view pattern) {
    const TextLocale& loc = textLocale();
    // Null formats to an empty string whatever the pattern.
    if (v.isNull()) return {};
    std::string_view pat = pattern;

    // Named date formats
    struct NamedDate {
        const char* name;
        const std::string* pattern;
        const char* fixed;
    };
    // Named formats match by name in any case before the pattern is read; the first four use the
    // locale's patterns, the Medium ones fixed patterns.
    const NamedDate named[] = {
        {"Long Date", &loc.longDate, nullptr}, {"Short Date", &loc.shortDate, nullptr},
        {"Long Time", &loc.longTime, nullptr}, {"Short Time", &loc.shortTime, nullptr},
        {"Medium Date", nullptr, "dd-mmm-yy"}, {"Medium Time", nullptr, "hh:nn AM/PM"},
    };
    if (iequal(pat, "General Date")) return detail::generalDateText(v.toDate());
    for (const auto& n : named)
        if (iequal(pat, n.name)) return formatDate(v.toDate(), n.pattern ? std::string_view(*n.pattern) : n.fixed);

    // An empty pattern and "General Number" use the value's own text conversion.
    if (pat.empty() || iequal(pat, "General Number")) return v.toString();
    if (iequal(pat, "Yes/No")) return v.toBool() ? "Yes" : "No";
    if (iequal(pat, "True/False")) return v.toBool() ? "True" : "False";
    if (iequal(pat, "On/Off")) return v.toBool() ? "On" : "Off";
    // A named number format is replaced by its pattern and then goes through the usual date and
    // number handling, so "Percent" formats 0.125 as "12.50%" with a "." separator.
    for (const auto& n : kNamedNumberFormats)
        if (n.pattern && iequal(pat, n.name)) {
            pat = n.pattern;
            break;
        }

    if (isDatePattern(pat)) {
        // Under a date pattern, text that reads as neither date nor number comes back unchanged;
        // anything else converts with toDate.
        if (v.isString() && !isDate(v) && !isNumeric(v)) return v.asString();
        return formatDate(v.toDate(), pat);
    }

    double x;
    // Fifteen significant digits for most kinds; a Single uses seven, so the extra digits a float
    // gains when widened, as with 0.1f, round away.
    int significant = 15;
    switch (v.type()) {
        case VarType::String:
            if (!parseNumber(v.asString(), x)) return v.asString();  // text that is no number stays as it is
            break;
        case VarType::Single:
            x = v.asSingle();
            significant = 7;
            break;
        case VarType::Object:
        case VarType::Array:
        // Objects, arrays and errors cannot be formatted and raise a type mismatch.
        case VarType::Error:
            raise(err::TypeMismatch);
        default:
            x = v.toDouble();
            break;
    }
    // Infinities and NaN skip the pattern and print through realText with fifteen digits.
    if (!std::isfinite(x)) return realText(x, 15);
    return formatNumber(x, significant, pat);
}

// ---- IsNumeric, IsDate, TypeName ------------------------------------------------------------

bool isNumeric(const Variant& v) {
    // Empty and Boolean count as numeric; text counts when parseNumber accepts it, and other kinds
    // defer to isNumber.
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Boolean:
            return true;
        case VarType::String: {
            double d;
            return parseNumber(v.asString(), d);
        }
        default:
            return v.isNumber();
    }
}

// Only a Date value or text that parseDate accepts; a number is not a date here.
bool isDate(const Variant& v) {
    if (v.type() == VarType::Date) return true;
    Date d;
    return v.isString() && parseDate(v.asString(), d);
}

std::string typeName(const Variant& v) {
    static constexpr const char* kNames[] = {"Empty",    "Null", "Integer", "Long",   "Single", "Double",
                                             "Currency", "Date", "String",  "Object", "Error",  "Boolean",
                                             "Variant",  "",     "Decimal", "",       "",       "Byte"};
    // Arrays report their element type followed by "()", e.g. "Integer()"; an element type past
    // the table gives "Variant()".
    if (v.isArray()) {
        auto et = static_cast<size_t>(v.asArray().elementType);
        return std::string(et < std::size(kNames) ? kNames[et] : "Variant") + "()";
    }
    // "Nothing" for an object that isNothing, otherwise the name the object reports itself.
    if (v.isObject()) return v.isNothing() ? "Nothing" : v.asObject()->typeName();
    // Scalars index the table by their VarType value.
    return kNames[static_cast<size_t>(v.type())];
}

}  // namespace com
