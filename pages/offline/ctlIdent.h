#pragma once
// The identification tab of the offline page: device and data-set identity, edited offline.

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class ctlIdent : public NavigationPage {
  public:
    ctlIdent();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
