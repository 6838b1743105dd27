/*
 * Declares the totalizer function block page and its stored layout.
 */
#pragma once

#include "pages/offline/FunctionBlockPage.h"

namespace QDV730DTM {

class ctlIOpFuncTOT : public FunctionBlockPage {
  public:
    ctlIOpFuncTOT();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
