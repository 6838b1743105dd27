/*
 * Drives the process's event loop on one thread. post() queues calls under a mutex so other
 * threads may add them, while timers live in a map keyed by increasing ids. runPending, advance
 * and runUntil drain the queue before firing the earliest due timer. A file-wide pointer holds the
 * installed loop, falling back to a lazily built real-clock one, and a set of live loops answers
 * alive().
 */
#include "platform/ui/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <set>

namespace ui {

namespace {

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Scheduler* installed = nullptr;

std::set<const Scheduler*>& liveLoops() {
    static std::set<const Scheduler*> s;
    return s;
}

// Times are clamped at the end of the clock rather than wrapped: a timer that far out never fires.
int64_t later(int64_t t, int64_t ms) {
    if (ms <= 0) return t;
    // later(INT64_MAX - 5, 10) gives INT64_MAX instead of overflowing; a zero or negative ms
    // leaves t as it is.
    return t > INT64_MAX - ms ? INT64_MAX : t + ms;
}

Scheduler& builtIn() {
    static Scheduler s(Scheduler::ClockKind::Real);
    return s;
}

}  // namespace

Scheduler::Scheduler(ClockKind clock) : clock_(clock), realOrigin_(steadyMs()) { liveLoops().insert(this); }

Scheduler::~Scheduler() {
    liveLoops().erase(this);
    // Uninstalls itself so that current() falls back to the built-in loop rather than return this
    // destroyed one.
    if (installed == this) installed = nullptr;
}

bool Scheduler::alive(const Scheduler* s) { return liveLoops().count(s) != 0; }

Scheduler& Scheduler::current() { return installed ? *installed : builtIn(); }

void Scheduler::setCurrent(Scheduler* s) { installed = s; }

Scheduler::Install::Install(Scheduler& s) : previous_(installed) { installed = &s; }

Scheduler::Install::~Install() { installed = previous_; }

int64_t Scheduler::now() const { return clock_ == ClockKind::Virtual ? virtualNow_ : steadyMs() - realOrigin_; }

void Scheduler::post(std::function<void()> call) {
    if (!call) return;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(call));
    }
    // Notifying wakes a waitReal that is sleeping until a timer or deadline, so the posted call
    // does not wait out that sleep.
    queueSignal_.notify_one();
}

Scheduler::TimerId Scheduler::startTimer(int64_t intervalMs, std::function<void()> tick) {
    if (intervalMs < 1) intervalMs = 1;
    // Ids start at 1, so fireOneDue can use 0 for none found.
    TimerId id = ++lastTimer_;
    timers_[id] = Timer{intervalMs, later(now(), intervalMs), std::move(tick)};
    return id;
}

void Scheduler::cancelTimer(TimerId id) { timers_.erase(id); }

bool Scheduler::timerActive(TimerId id) const { return timers_.count(id) != 0; }

bool Scheduler::hasPending() const {
    std::lock_guard lock(queueMutex_);
    return !queue_.empty();
}

bool Scheduler::runOneQueued() {
    std::function<void()> call;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) return false;
        call = std::move(queue_.front());
        queue_.pop_front();
    }
    // The call runs after the lock is released, so it may post further calls itself.
    call();
    return true;
}

int64_t Scheduler::nextDue() const {
    int64_t due = INT64_MAX;
    for (auto& [id, t] : timers_)
        if (t.due < due) due = t.due;
    return due;
}

bool Scheduler::fireOneDue(int64_t upTo) {
    // Earliest due timer first; ties by start order (map order of the ids).
    TimerId best = 0;
    int64_t bestDue = INT64_MAX;
    for (auto& [id, t] : timers_)
        if (t.due <= upTo && t.due < bestDue) {
            best = id;
            bestDue = t.due;
        }
    if (!best) return false;
    // Virtual time jumps to the tick's due time and the next due counts from there: with a 100 ms
    // timer started at 0, advance(350) fires it at 100, 200 and 300.
    if (clock_ == ClockKind::Virtual && bestDue > virtualNow_) virtualNow_ = bestDue;
    Timer& t = timers_[best];
    // A late real-clock tick counts the next one from now, so a busy loop does not fire a burst.
    t.due = later(clock_ == ClockKind::Virtual ? bestDue : now(), t.interval);
    auto tick = t.tick;  // the tick may cancel or restart its own timer
    if (tick) tick();
    return true;
}

size_t Scheduler::runPending() {
    size_t n = 0;
    for (;;) {
        // Queued calls go before due timers, and the loop repeats until neither is left.
        if (runOneQueued()) {
            ++n;
            continue;
        }
        if (fireOneDue(now())) {
            ++n;
            continue;
        }
        return n;
    }
}

void Scheduler::waitReal(int64_t untilMs) {
    std::unique_lock lock(queueMutex_);
    int64_t wait = untilMs - now();
    if (wait <= 0) return;
    queueSignal_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return !queue_.empty(); });
}

void Scheduler::advance(int64_t ms) {
    const int64_t target = later(now(), ms);
    if (clock_ == ClockKind::Virtual) {
        for (;;) {
            while (runOneQueued()) {
            }
            if (!fireOneDue(target)) break;
        }
        // Time ends exactly at target even when no timer fell due on it.
        virtualNow_ = target;
        runPending();
        return;
    }
    while (now() < target) {
        runPending();
        // Sleeps until the target or the next timer, whichever comes first, waking early when a
        // call is posted.
        waitReal(std::min(target, nextDue()));
    }
    runPending();
}

bool Scheduler::runUntil(const std::function<bool()>& pred, int64_t timeoutMs) {
    const int64_t limit = timeoutMs < 0 ? INT64_MAX : later(now(), timeoutMs);
    for (;;) {
        runPending();
        if (pred()) return true;
        if (now() >= limit) return false;
        int64_t next = std::min(limit, nextDue());
        if (clock_ == ClockKind::Virtual) {
            if (next == INT64_MAX) return pred();  // nothing can change any more
            advance(next - now());
        } else {
            // With no timer to wait for, the real clock checks pred about every 50 ms.
            waitReal(next == INT64_MAX ? now() + 50 : next);
        }
    }
}

void Scheduler::runUntilIdle() {
    while (runOneQueued()) {
    }
    runPending();
}

}  // namespace ui
