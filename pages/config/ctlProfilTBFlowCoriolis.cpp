#include "pages/config/ctlProfilTBFlowCoriolis.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
const ui::Registration kRegistration{"QDV730DTM.ctlProfilTBFlowCoriolis", [] { return std::make_shared<ctlProfilTBFlowCoriolis>(); }};
}  // namespace

ctlProfilTBFlowCoriolis::ctlProfilTBFlowCoriolis()
    : ProfileBlockPage("ctlProfilTBFlowCoriolis", ctlProfilTBFlowCoriolisLayout(), kCtlProfilTBFlowCoriolisDesignSize, "TRANS/%d/FlowCori/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
