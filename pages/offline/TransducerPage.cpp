#include "pages/offline/TransducerPage.h"

#include "core/LangTexts.h"

namespace QDV730DTM {

TransducerPage::TransducerPage(std::string className, const PageLayout& layout, bool cutLabels)
    : NavigationPage(std::move(className), layout, PageTraits{.blockIndexField = true}, NavForm::Nested),
      cutLabels_(cutLabels) {}

void TransducerPage::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    // After the site's language step, so every new label is cut once.
    if (cutLabels_) TrimParamLabelTexts(controls());
}

}  // namespace QDV730DTM
