#include "pages/measure/MeasuredValueBarPage.h"

#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/ctlBar.h"

namespace QDV730DTM {

namespace {
constexpr PageTraits kTraits{.blockIndexLink = true};
}  // namespace

MeasuredValueBarPage::MeasuredValueBarPage(std::string className, const PageLayout& layout,
                                           const std::array<Value, 4>& values)
    : NavigationPage(std::move(className), layout, kTraits, NavForm::Nested) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string x = values[i].path;
        bars_[i] = {values[i].bar, x + "/Value", x + "_LO_LIMIT", x + "_HI_LIMIT"};
    }
}

void MeasuredValueBarPage::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    TrimParamLabelTexts(controls());
    for (const auto& bar : bars_) get<ctlBar>(bar.bar)->UserLanguage(PrimaryLangId(languageId));
}

void MeasuredValueBarPage::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    NavigationPage::ParameterChangedCtl(element);
    if (!element) return;
    for (const auto& bar : bars_)
        if (BarFollowElement(*this, bar, *element)) return;
}

void MeasuredValueBarPage::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    for (const auto& bar : bars_) BarFromDataSet(*this, bar);
}

}  // namespace QDV730DTM
