#include "platform/runtime/XsdTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/com/Calendar.h"
#include "platform/xml/Characters.h"

namespace PXKRT02 {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Reads the text from left to right.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : t_(text) {}

    bool digits(size_t count, int& out) {
        if (t_.size() - at_ < count) return false;
        int v = 0;
        for (size_t k = 0; k < count; ++k) {
            const char c = t_[at_ + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        at_ += count;
        out = v;
        return true;
    }
    bool take(char c) {
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // The digits after a decimal point, as given.
    std::string_view fraction() {
        const size_t from = at_;
        while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9') ++at_;
        return t_.substr(from, at_ - from);
    }
    bool atEnd() const { return at_ == t_.size(); }

  private:
    std::string_view t_;
    size_t at_ = 0;
};

// The zone: "Z", or a sign with hh:mm up to 14:00; minutes east of the instance's time.
bool readZone(Scanner& s, int& offsetMinutes) {
    offsetMinutes = 0;
    if (s.atEnd() || s.take('Z')) return true;
    const bool west = s.take('-');
    if (!west && !s.take('+')) return false;
    int h = 0, m = 0;
    if (!s.digits(2, h) || !s.take(':') || !s.digits(2, m) || m > 59 || h > 14 || (h == 14 && m > 0)) return false;
    offsetMinutes = (west ? -1 : 1) * (h * 60 + m);
    return true;
}

// Days since 1899-12-30 with the time of day as fraction; before that day the time counts away
// from zero, as the date scale has it.
com::Date dateOf(int64_t days, double dayFraction) {
    const int64_t ole = days - com::kOleEpochDays;
    return com::Date{ole < 0 ? static_cast<double>(ole) - dayFraction : static_cast<double>(ole) + dayFraction};
}

// The date scale as a straight line of days.
double linearDays(com::Date d) {
    if (d.value >= 0) return d.value;
    const double whole = std::ceil(d.value);
    return whole + (whole - d.value);
}

}  // namespace

std::optional<XsdTime> readXsdTime(std::string_view text) {
    text = xml::collapsed(text);
    if (text.empty()) return std::nullopt;

    Scanner s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    std::string_view fraction;
    if (!s.digits(4, y) || !s.take('-') || !s.digits(2, mo) || !s.take('-') || !s.digits(2, d)) return std::nullopt;
    const bool dateOnly = !s.take('T');
    if (!dateOnly) {
        if (!s.digits(2, h) || !s.take(':') || !s.digits(2, mi) || !s.take(':') || !s.digits(2, sec))
            return std::nullopt;
        if (s.take('.')) {
            fraction = s.fraction();
            if (fraction.empty()) return std::nullopt;
        }
    }
    int offset = 0;
    if (!readZone(s, offset) || !s.atEnd()) return std::nullopt;
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    // 24:00:00 is the end of the day, which is the next day's start.
    const bool endOfDay = h == 24 && mi == 0 && sec == 0 && fraction.empty();
    if (mo < 1 || mo > 12 || d < 1 || d > com::daysInMonth(y, mo) || (h > 23 && !endOfDay) || mi > 59 || sec > 59)
        return std::nullopt;

    // Seconds on the instance's scale, the fraction apart (an offset is whole minutes).
    const int64_t seconds =
        com::daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * kSecondsPerDay + h * 3600 +
        mi * 60 + sec - static_cast<int64_t>(offset) * 60;
    const int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    const int64_t ofDay = seconds - days * kSecondsPerDay;
    int year = 0, month = 0, day = 0;
    com::civilFromDays(days, year, month, day);
    if (year < 100 || year > 9999) return std::nullopt;

    double part = 0;
    double scale = 1;
    for (char c : fraction.substr(0, 9)) part += (c - '0') * (scale /= 10);

    XsdTime result;
    result.time = dateOf(days, (static_cast<double>(ofDay) + part) / kSecondsPerDay);
    char buf[40];
    if (dateOnly) {
        // A date names a day wherever it is given: its zone moves no day.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, d);
        result.text = buf;
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day,
                      static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
        result.text = buf;
        if (!fraction.empty()) result.text.append(1, '.').append(fraction);
    }
    return result;
}

bool sameTime(com::Date a, com::Date b) {
    constexpr double kMillisecondsPerDay = 86400000.0;
    return std::llround(linearDays(a) * kMillisecondsPerDay) == std::llround(linearDays(b) * kMillisecondsPerDay);
}

}  // namespace PXKRT02
