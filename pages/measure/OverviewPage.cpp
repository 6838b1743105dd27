#include "pages/measure/OverviewPage.h"

#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {
// Nested only; the host's window decides what shows.
constexpr PageTraits kTraits{.hideOnRelease = false};
}  // namespace

OverviewPage::OverviewPage(std::string className, const PageLayout& layout)
    : NavigationPage(std::move(className), layout, kTraits, NavForm::Nested) {}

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
