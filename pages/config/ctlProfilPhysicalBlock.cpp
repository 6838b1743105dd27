#include "pages/config/ctlProfilPhysicalBlock.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
const ui::Registration kRegistration{"QDV730DTM.ctlProfilPhysicalBlock", [] { return std::make_shared<ctlProfilPhysicalBlock>(); }};
}  // namespace

ctlProfilPhysicalBlock::ctlProfilPhysicalBlock()
    : ProfileBlockPage("ctlProfilPhysicalBlock", ctlProfilPhysicalBlockLayout(), kCtlProfilPhysicalBlockDesignSize, "", /*hideOnRelease=*/true) {}

}  // namespace QDV730DTM
