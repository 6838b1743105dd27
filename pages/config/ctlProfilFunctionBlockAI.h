#pragma once
// Profile page of one block kind. An analog input function block, chosen by BlockIndex.

#include "pages/config/ProfileBlockPage.h"

namespace QDV730DTM {

class ctlProfilFunctionBlockAI : public ProfileBlockPage {
  public:
    ctlProfilFunctionBlockAI();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
