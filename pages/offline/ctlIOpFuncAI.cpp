#include "pages/offline/ctlIOpFuncAI.h"

#include "pages/common/PageClass.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlIOpFuncAI> kClass{"QDV730DTM.ctlIOpFuncAI"};
}  // namespace

ctlIOpFuncAI::ctlIOpFuncAI() : FunctionBlockPage("ctlIOpFuncAI", ctlIOpFuncAILayout(), kCtlIOpFuncAIDesignSize, "AI") {}

}  // namespace QDV730DTM
