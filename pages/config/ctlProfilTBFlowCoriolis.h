#pragma once
// Profile page of one block kind. The Coriolis flow transducer block (the device has one, number 1).

#include "pages/config/ProfileBlockPage.h"

namespace QDV730DTM {

class ctlProfilTBFlowCoriolis : public ProfileBlockPage {
  public:
    ctlProfilTBFlowCoriolis();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
