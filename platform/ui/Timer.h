#pragma once
// A timer control: while Enabled with an Interval above 0 it raises Tick every Interval ms on
// the current scheduler (the one current when it was switched on).

#include "platform/com/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Scheduler.h"

namespace ui {

class Timer : public Control {
  public:
    Timer();
    ~Timer() override;

    com::Event<> Tick;

    int32_t interval() const { return interval_; }
    // Negative values raise Invalid property value (380); a change restarts a running timer.
    void setInterval(int32_t ms);
    void setEnabled(bool e) override;
    bool running() const;
    void loadDesign(const PropertyBag& bag) override;

  private:
    void reschedule();

    int32_t interval_ = 0;
    Scheduler* scheduler_ = nullptr;
    Scheduler::TimerId id_ = 0;
};

}  // namespace ui
