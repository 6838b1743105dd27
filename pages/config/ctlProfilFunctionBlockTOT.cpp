#include "pages/config/ctlProfilFunctionBlockTOT.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlProfilFunctionBlockTOT::ctlProfilFunctionBlockTOT()
    : ProfileBlockPage("ctlProfilFunctionBlockTOT", ctlProfilFunctionBlockTOTLayout(), kCtlProfilFunctionBlockTOTDesignSize, "FUNC/%d/TOT/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
