/*
 * Keeps min below max and value within them. The setters refuse a value that would break this, and
 * moving a bound drags value along: setMin(20) turns a value of 10 into 20.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"

namespace ui {

namespace {
const Registration kReg{"ui.ProgressBar", [] { return std::make_shared<ProgressBar>(); }};
[[noreturn]] void invalid() { throw com::Error(kInvalidPropertyValue, "ProgressBar", "Invalid property value"); }
}  // namespace

void ProgressBar::setMin(double v) {
    if (v >= max_) invalid();
    min_ = v;
    if (value_ < min_) value_ = min_;
}

void ProgressBar::setMax(double v) {
    if (v <= min_) invalid();
    max_ = v;
    if (value_ > max_) value_ = max_;
}

void ProgressBar::setValue(double v) {
    if (v < min_ || v > max_) invalid();
    value_ = v;
}

void ProgressBar::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    double lo = bag.ReadProperty("min", 0.0).toDouble(), hi = bag.ReadProperty("max", 100.0).toDouble();
    if (lo >= hi) invalid();
    min_ = lo;
    max_ = hi;
    // Setting value first leaves the bar within the new range when setValue refuses the design
    // value.
    value_ = min_;
    setValue(bag.ReadProperty("value", lo).toDouble());
}

}  // namespace ui
