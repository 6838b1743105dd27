#pragma once
// Profile page of one block kind. The physical block: its rows name the one physical block, so BlockIndex is kept but
// changes nothing.

#include "pages/config/ProfileBlockPage.h"

namespace QDV730DTM {

class ctlProfilPhysicalBlock : public ProfileBlockPage {
  public:
    ctlProfilPhysicalBlock();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
