#include "pages/config/ctlProfilFunctionBlockTOT.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
const ui::Registration kRegistration{"QDV730DTM.ctlProfilFunctionBlockTOT", [] { return std::make_shared<ctlProfilFunctionBlockTOT>(); }};
}  // namespace

ctlProfilFunctionBlockTOT::ctlProfilFunctionBlockTOT()
    : ProfileBlockPage("ctlProfilFunctionBlockTOT", ctlProfilFunctionBlockTOTLayout(), kCtlProfilFunctionBlockTOTDesignSize, "FUNC/%d/TOT/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
