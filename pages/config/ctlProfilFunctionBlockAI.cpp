#include "pages/config/ctlProfilFunctionBlockAI.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlProfilFunctionBlockAI::ctlProfilFunctionBlockAI()
    : ProfileBlockPage("ctlProfilFunctionBlockAI", ctlProfilFunctionBlockAILayout(), kCtlProfilFunctionBlockAIDesignSize, "FUNC/%d/AI/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
