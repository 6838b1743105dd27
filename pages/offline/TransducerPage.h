#pragma once
// The leaf pages of the input tab: fields of the flow transducer block only. BlockIndex is a
// plain public field that no host sets; the link takes it as its index, which changes none of
// these tags. The limit pages cut their field labels before the first "(".

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"

namespace QDV730DTM {

class TransducerPage : public NavigationPage {
  protected:
    TransducerPage(std::string className, const PageLayout& layout, bool cutLabels);
    void InitLanguageDependedControls(int32_t languageId) override;

  private:
    bool cutLabels_;
};

}  // namespace QDV730DTM
