#pragma once
// The page the frame gets in place of the one it asked for while the platform allows only one
// open page: an icon and a warning. It follows the page life cycle and does nothing else.

#include "pages/common/PageBase.h"

namespace QDV730DTM {

class ctlNoMoreWindows : public PageBase {
  public:
    ctlNoMoreWindows();
    static const PageLayout& Layout();

  protected:
    void InitLanguageDependedControls(int32_t languageId) override;
};

}  // namespace QDV730DTM
