#pragma once
// The bar pages of the measured value page: four measured values, each a frame with a bar, the
// value, both limits (shown, not edited) and the status. The bars follow the value and span the
// limits; the two pages differ only in their values.

#include <array>

#include "pages/common/NavigationPage.h"
#include "pages/measure/MeasuredBar.h"

namespace QDV730DTM {

// A Value of the path, e.g. QDV_MEASURED_VALUE("frmTemp", "barTemp", "TRANS/1/FlowCori/TEMPERATURE");
// a fourth argument kBarDefaults makes a bar that stores no colours or range.
#define QDV_MEASURED_VALUE(frame, bar, path, ...)                                                  \
    MeasuredValueBarPage::Value {                                                                  \
        frame, bar, path "/Value", path "/Status", path "_LO_LIMIT", path "_HI_LIMIT", __VA_ARGS__ \
    }

// The colour of bar and limit marks the bars store, where they store one.
inline constexpr int32_t kBarBlue = 0xFF0000;

class MeasuredValueBarPage : public NavigationPage {
  public:
    // One value: its frame and bar, the paths of value, status and limits (QDV_MEASURED_VALUE
    // spells them from one path), and whether the bar stores the page's colours and range or
    // keeps its defaults.
    struct Value {
        const char* frame;
        const char* bar;
        const char* value;
        const char* status;
        const char* loLimit;
        const char* hiLimit;
        bool storesColours = true;
    };
    static constexpr bool kBarDefaults = false;
    // The layout of such a page: the four values' frames stacked, each with a picture box holding
    // bar and value, the limits (locked) below and the status under them.
    static PageLayout Layout(const std::array<Value, 4>& values);

  protected:
    MeasuredValueBarPage(std::string className, const PageLayout& layout, const std::array<Value, 4>& values);

    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

  private:
    std::array<MeasuredBar, 4> bars_;
};

}  // namespace QDV730DTM
