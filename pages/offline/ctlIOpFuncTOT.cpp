#include "pages/offline/ctlIOpFuncTOT.h"

#include "pages/common/PageClass.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlIOpFuncTOT> kClass{"QDV730DTM.ctlIOpFuncTOT"};
}  // namespace

ctlIOpFuncTOT::ctlIOpFuncTOT() : FunctionBlockPage("ctlIOpFuncTOT", ctlIOpFuncTOTLayout(), kCtlIOpFuncTOTDesignSize, "TOT") {}

}  // namespace QDV730DTM
