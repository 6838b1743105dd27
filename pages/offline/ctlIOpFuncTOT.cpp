#include "pages/offline/ctlIOpFuncTOT.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlIOpFuncTOT::ctlIOpFuncTOT() : FunctionBlockPage("ctlIOpFuncTOT", ctlIOpFuncTOTLayout(), kCtlIOpFuncTOTDesignSize, "TOT") {}

}  // namespace QDV730DTM
