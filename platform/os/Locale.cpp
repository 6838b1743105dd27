#include "platform/os/Locale.h"

#include <cstdio>

#include "platform/com/TextLocale.h"

namespace os {
namespace {

Locale& current() {
    static Locale l;
    return l;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void appendNumber(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

bool startsWithAmPm(std::string_view s) {
    static constexpr std::string_view token = "am/pm";
    if (s.size() < token.size()) return false;
    for (size_t i = 0; i < token.size(); ++i)
        if (lower(s[i]) != token[i]) return false;
    return true;
}

}  // namespace

const Locale& locale() { return current(); }

void setLocale(Locale l) {
    com::TextLocale t;
    t.decimalSeparator = l.decimalSeparator;
    t.groupSeparator = l.thousandsSeparator;
    t.shortDate = l.shortDate;
    t.longDate = l.longDate;
    t.longTime = l.longTime;
    t.shortTime = l.shortTime;
    t.am = l.am;
    t.pm = l.pm;
    com::setTextLocale(std::move(t));
    current() = std::move(l);
}

std::string formatLocalTime(const LocalTime& t, std::string_view pattern) {
    bool twelveHour = false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (startsWithAmPm(pattern.substr(i))) twelveHour = true;
    const int hour = twelveHour ? (t.hour % 12 == 0 ? 12 : t.hour % 12) : t.hour;

    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        if (startsWithAmPm(pattern.substr(i))) {
            out += t.hour < 12 ? current().am : current().pm;
            i += 5;
            continue;
        }
        const char c = lower(pattern[i]);
        size_t run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == c) ++run;
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'y':
                if (run >= 3)
                    appendNumber(out, t.year, 4);
                else
                    appendNumber(out, t.year % 100, 2);
                break;
            case 'm':
                appendNumber(out, t.month, width);
                break;
            case 'd':
                appendNumber(out, t.day, width);
                break;
            case 'h':
                appendNumber(out, hour, width);
                break;
            case 'n':
                appendNumber(out, t.minute, width);
                break;
            case 's':
                appendNumber(out, t.second, width);
                break;
            default:
                out.append(pattern.substr(i, run));
                break;
        }
        i += run;
    }
    return out;
}

std::string generalDateText(const LocalTime& t) { return formatLocalTime(t, current().generalDate()); }

}  // namespace os
