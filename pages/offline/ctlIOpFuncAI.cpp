#include "pages/offline/ctlIOpFuncAI.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlIOpFuncAI::ctlIOpFuncAI() : FunctionBlockPage("ctlIOpFuncAI", ctlIOpFuncAILayout(), kCtlIOpFuncAIDesignSize, "AI") {}

}  // namespace QDV730DTM
