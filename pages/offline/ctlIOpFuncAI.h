/*
 * Declares the analog input function block page and its stored layout.
 */
#pragma once

#include "pages/offline/FunctionBlockPage.h"

namespace QDV730DTM {

class ctlIOpFuncAI : public FunctionBlockPage {
  public:
    ctlIOpFuncAI();
    static const PageLayout& Layout();
};

}  // namespace QDV730DTM
