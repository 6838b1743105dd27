#include "platform/os/Clock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/com/Calendar.h"

namespace os {
namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kOleEpochToUnixDays = 25569;  // 1899-12-30 .. 1970-01-01

using com::civilFromDays;
using com::daysFromCivil;

int64_t oleDay(const LocalTime& t) {
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) + kOleEpochToUnixDays;
}

int64_t msOfDay(const LocalTime& t) { return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond; }

LocalTime fromDayAndMs(int64_t day, int64_t ms) {
    LocalTime t;
    civilFromDays(day - kOleEpochToUnixDays, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.hour = static_cast<int>(ms / 3600000);
    return t;
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> c;
    return c;
}

std::shared_ptr<Clock>& installedSampleClock() {
    static std::shared_ptr<Clock> c;
    return c;
}

std::shared_ptr<Sleeper>& installedSleeper() {
    static std::shared_ptr<Sleeper> s;
    return s;
}

}  // namespace

// Before the epoch the fraction still counts forward from the start of the day: -1.25 is
// 1899-12-29 06:00.
double oleDateFromLocalTime(const LocalTime& t) {
    const double day = static_cast<double>(oleDay(t));
    const double frac = static_cast<double>(msOfDay(t)) / kMsPerDay;
    return day >= 0 ? day + frac : day - frac;
}

LocalTime localTimeFromOleDate(double date) {
    if (!std::isfinite(date)) return LocalTime{};
    const double whole = std::trunc(date);
    int64_t day = static_cast<int64_t>(whole);
    int64_t ms = std::llround(std::fabs(date - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    return fromDayAndMs(day, ms);
}

double Clock::secondsSinceMidnight() const {
    const LocalTime t = localNow();
    return static_cast<double>(msOfDay(t)) / 1000.0;
}

int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime SystemClock::localNow() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    ::localtime_r(&ts.tv_sec, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // a leap second reads as :59
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

void SystemSleeper::sleepMs(int64_t ms) {
    if (ms <= 0) return;
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(ms);
    while (steady_clock::now() < until) std::this_thread::sleep_until(until);
}

VirtualClock::VirtualClock(LocalTime start) { setLocalTime(start); }

LocalTime VirtualClock::localNow() const {
    const int64_t day = floorDiv(wallMs_, kMsPerDay);
    return fromDayAndMs(day, wallMs_ - day * kMsPerDay);
}

void VirtualClock::sleepMs(int64_t ms) {
    if (ms <= 0) return;
    slept_ += ms;
    advance(ms);
}

void VirtualClock::advance(int64_t ms) {
    if (ms <= 0) return;
    monotonic_ += ms;
    wallMs_ += ms;
}

void VirtualClock::setLocalTime(const LocalTime& t) { wallMs_ = oleDay(t) * kMsPerDay + msOfDay(t); }

Clock& clock() {
    static SystemClock system;
    auto& c = installedClock();
    return c ? *c : system;
}

std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> c) { return std::exchange(installedClock(), std::move(c)); }

Clock& sampleClock() {
    auto& c = installedSampleClock();
    return c ? *c : clock();
}

std::shared_ptr<Clock> setSampleClock(std::shared_ptr<Clock> c) {
    return std::exchange(installedSampleClock(), std::move(c));
}

Sleeper& sleeper() {
    static SystemSleeper system;
    auto& s = installedSleeper();
    return s ? *s : system;
}

void setSleeper(std::shared_ptr<Sleeper> s) { installedSleeper() = std::move(s); }

std::shared_ptr<VirtualClock> installVirtualClock(LocalTime start) {
    auto v = std::make_shared<VirtualClock>(start);
    setClock(v);
    setSleeper(v);
    return v;
}

}  // namespace os
