#pragma once
// The bar pages of the measured value page: four measured values, each a frame with a bar, the
// value, both limits (shown, not edited) and the status. The bars follow the value and span the
// limits; the two pages differ only in their values.

#include <array>

#include "pages/common/NavigationPage.h"
#include "pages/measure/MeasuredBar.h"

namespace QDV730DTM {

// The colour of bar and limit marks the bars store, where they store one.
inline constexpr int32_t kBarBlue = 0xFF0000;

class MeasuredValueBarPage : public NavigationPage {
  public:
    // One value: its bar and the path of the value, e.g. "TRANS/1/FlowCori/MASS_FLOW".
    struct Value {
        const char* bar;
        const char* path;
    };

  protected:
    MeasuredValueBarPage(std::string className, const PageLayout& layout, const std::array<Value, 4>& values);

    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

  private:
    std::array<MeasuredBar, 4> bars_;
};

}  // namespace QDV730DTM
