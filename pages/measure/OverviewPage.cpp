#include "pages/measure/OverviewPage.h"

#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {
// Nested only; the host's window decides what shows.
constexpr PageTraits kTraits{.hideOnRelease = false};
}  // namespace

OverviewPage::OverviewPage(std::string className, std::span<const ui::LayoutRow> layout, PageDesign size)
    : NavigationPage(std::move(className), layout, kTraits, NavForm::Nested) {
    move(0, 0, size.width, size.height);
}

void OverviewPage::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    SetParamControlsMode();
}

void OverviewPage::SetParamControlsMode() {
    for (const auto& control : controls())
        if (auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(control))
            field->setControlType(PXKCTL01::ctEdit);
}

}  // namespace QDV730DTM
