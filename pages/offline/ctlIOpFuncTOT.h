#pragma once

#include "pages/offline/FunctionBlockPage.h"

namespace QDV730DTM {

class ctlIOpFuncTOT : public FunctionBlockPage {
  public:
    ctlIOpFuncTOT();
};

}  // namespace QDV730DTM
