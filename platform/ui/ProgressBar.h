#pragma once
// A progress bar: a value between Min and Max.

#include "platform/ui/Control.h"

namespace ui {

class ProgressBar : public Control {
  public:
    ProgressBar() : Control(ControlKind::ProgressBar) {}

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    // A Min not below Max, or a value outside Min..Max, raises Invalid property value (380).
    void setMin(double v);
    void setMax(double v);
    void setValue(double v);
    void loadDesign(const PropertyBag& bag) override;

  private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace ui
