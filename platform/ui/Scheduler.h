#pragma once
// The one event loop of the process. Everything runs on one thread: calls queued with post()
// run after the current call has returned, timers fire when their time has come. The clock is
// either the real monotonic clock (the command-line frame) or a virtual one that only moves
// when advance() is called (tests).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace ui {

class Scheduler {
  public:
    enum class ClockKind { Real, Virtual };
    using TimerId = uint64_t;

    explicit Scheduler(ClockKind clock = ClockKind::Virtual);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The process-wide current loop. Until one is installed a real-clock loop is used.
    static Scheduler& current();
    // Whether s is a loop that still exists (a timer outliving its loop checks this).
    static bool alive(const Scheduler* s);
    // Installs s as the current loop (nullptr: back to the built-in real-clock loop).
    static void setCurrent(Scheduler* s);

    // Installs a loop for the lifetime of the guard and restores the previous one after.
    class Install {
      public:
        explicit Install(Scheduler& s);
        ~Install();
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

      private:
        Scheduler* previous_;
    };

    ClockKind clockKind() const { return clock_; }
    // Milliseconds on this loop's clock (virtual: since construction, starting at 0).
    int64_t now() const;

    // Queues a call to run from the loop after the current call has returned. May be called
    // from any thread; the call itself runs on the loop's thread.
    void post(std::function<void()> call);

    // A periodic timer: tick runs every intervalMs (at least 1 ms) from now on until cancelled.
    TimerId startTimer(int64_t intervalMs, std::function<void()> tick);
    void cancelTimer(TimerId id);
    bool timerActive(TimerId id) const;

    // Runs the queued calls and the timers that are due now; calls posted meanwhile run too.
    // Returns the number of calls and ticks run.
    size_t runPending();
    size_t pump() { return runPending(); }

    // Virtual clock: moves time forward by ms, firing every timer at its own due time in order
    // and running the queued calls between ticks. Real clock: waits ms while running the loop.
    void advance(int64_t ms);

    // Runs the loop until pred() holds or timeoutMs has passed (negative: no limit). With the
    // virtual clock, time jumps to the next due timer whenever nothing else is queued.
    // Returns pred() at the end.
    bool runUntil(const std::function<bool()>& pred, int64_t timeoutMs = -1);
    // Runs until nothing is queued; timers are not waited for.
    void runUntilIdle();

    bool hasPending() const;

  private:
    struct Timer {
        int64_t interval;
        int64_t due;
        std::function<void()> tick;
    };

    bool runOneQueued();
    bool fireOneDue(int64_t upTo);
    int64_t nextDue() const;  // INT64_MAX when no timer runs
    void waitReal(int64_t untilMs);

    ClockKind clock_;
    int64_t virtualNow_ = 0;
    int64_t realOrigin_ = 0;
    mutable std::mutex queueMutex_;
    std::condition_variable queueSignal_;
    std::deque<std::function<void()>> queue_;
    std::map<TimerId, Timer> timers_;
    TimerId lastTimer_ = 0;
};

}  // namespace ui
