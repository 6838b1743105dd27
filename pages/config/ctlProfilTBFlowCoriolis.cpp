#include "pages/config/ctlProfilTBFlowCoriolis.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlProfilTBFlowCoriolis::ctlProfilTBFlowCoriolis()
    : ProfileBlockPage("ctlProfilTBFlowCoriolis", ctlProfilTBFlowCoriolisLayout(), kCtlProfilTBFlowCoriolisDesignSize, "TRANS/%d/FlowCori/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
