#pragma once
// Profile page of one block kind. A totalizer function block, chosen by BlockIndex.

#include "pages/config/ProfileBlockPage.h"

namespace QDV730DTM {

class ctlProfilFunctionBlockTOT : public ProfileBlockPage {
  public:
    ctlProfilFunctionBlockTOT();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
