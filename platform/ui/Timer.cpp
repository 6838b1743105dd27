/*
 * Ties the Timer control to a Scheduler timer. Each change of Interval or Enabled runs reschedule,
 * which cancels the old scheduler timer and may start a new one on the scheduler current at that
 * moment. The scheduler pointer is checked with Scheduler::alive before each use.
 */
#include "platform/ui/Timer.h"

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"

namespace ui {

namespace {
const Registration kReg{"ui.Timer", [] { return std::make_shared<Timer>(); }};
}

Timer::Timer() : Control(ControlKind::Timer) {}

Timer::~Timer() {
    // Cancelling here stops the callback, which captures this, from raising Tick on a destroyed
    // object.
    if (id_ && Scheduler::alive(scheduler_)) scheduler_->cancelTimer(id_);
}

void Timer::setInterval(int32_t ms) {
    if (ms < 0) throw com::Error(kInvalidPropertyValue, name(), "Invalid property value");
    // Setting the same interval returns early, so it does not restart the countdown.
    if (ms == interval_) return;
    interval_ = ms;
    reschedule();
}

void Timer::setEnabled(bool e) {
    if (e == enabled()) return;
    Control::setEnabled(e);
    reschedule();
}

bool Timer::running() const { return id_ && Scheduler::alive(scheduler_) && scheduler_->timerActive(id_); }

void Timer::reschedule() {
    if (id_ && Scheduler::alive(scheduler_)) scheduler_->cancelTimer(id_);
    id_ = 0;
    scheduler_ = nullptr;
    // An interval of 0 leaves the timer unscheduled even while it is Enabled.
    if (!enabled() || interval_ <= 0) return;
    scheduler_ = &Scheduler::current();
    id_ = scheduler_->startTimer(interval_, [this] { Tick.raise(); });
}

void Timer::loadDesign(const PropertyBag& bag) {
    // A negative stored interval becomes 0 instead of raising 380. Control::setEnabled is called
    // directly so that reschedule runs once, at the end.
    interval_ = bag.ReadProperty("interval", int32_t(0)).toLong();
    if (interval_ < 0) interval_ = 0;
    Control::setEnabled(bag.ReadProperty("enabled", true).toBool());
    reschedule();
}

}  // namespace ui
