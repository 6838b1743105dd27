#pragma once
// Time sources, injectable so that tests never sleep: a monotonic millisecond count for
// waits and intervals, and the wall clock in local time for time stamps and the time of day.

#include <cstdint>
#include <memory>

namespace os {

// A broken-down local time.
struct LocalTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// OLE dates: days since 1899-12-30 00:00, the fraction is the time of day.
double oleDateFromLocalTime(const LocalTime& t);
LocalTime localTimeFromOleDate(double date);

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary start; never goes back.
    virtual int64_t monotonicMs() const = 0;
    // The current local date and time.
    virtual LocalTime localNow() const = 0;

    // Now as an OLE date.
    double now() const { return oleDateFromLocalTime(localNow()); }
    // Seconds since local midnight, with the fraction (the classic Timer).
    double secondsSinceMidnight() const;
};

class Sleeper {
  public:
    virtual ~Sleeper() = default;
    // Holds the calling thread for at least ms milliseconds (nothing for ms <= 0).
    virtual void sleepMs(int64_t ms) = 0;
};

class SystemClock : public Clock {
  public:
    int64_t monotonicMs() const override;
    LocalTime localNow() const override;
};

class SystemSleeper : public Sleeper {
  public:
    void sleepMs(int64_t ms) override;
};

// Time that moves only when told: advance(ms) moves the monotonic count and the wall clock
// together, and sleeping on it advances it by the time slept.
class VirtualClock : public Clock, public Sleeper {
  public:
    explicit VirtualClock(LocalTime start = {2024, 1, 1, 12, 0, 0, 0});

    int64_t monotonicMs() const override { return monotonic_; }
    LocalTime localNow() const override;
    void sleepMs(int64_t ms) override;

    void advance(int64_t ms);
    // Sets the wall clock (for example just before midnight); the monotonic count stays.
    void setLocalTime(const LocalTime& t);
    int64_t totalSleptMs() const { return slept_; }

  private:
    int64_t monotonic_ = 0;
    int64_t wallMs_ = 0;  // milliseconds since 1899-12-30 00:00
    int64_t slept_ = 0;
};

// The clock and sleeper the program uses; nullptr restores the system ones. setClock returns
// the clock it replaces (nullptr: the system one), so a caller can put it back.
Clock& clock();
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> c);
// The clock that stamps measured samples, which may run on another time than the program (a
// simulated device's); clock() unless one is set. Nothing else reads it. setSampleClock returns
// the one it replaces (nullptr: none set).
Clock& sampleClock();
std::shared_ptr<Clock> setSampleClock(std::shared_ptr<Clock> c);
Sleeper& sleeper();
void setSleeper(std::shared_ptr<Sleeper> s);

// Installs a new virtual clock as both clock and sleeper and returns it.
std::shared_ptr<VirtualClock> installVirtualClock(LocalTime start = {2024, 1, 1, 12, 0, 0, 0});

}  // namespace os
