#include "pages/config/ctlProfilPhysicalBlock.h"

#include "pages/config/Layouts.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlProfilPhysicalBlock::ctlProfilPhysicalBlock()
    : ProfileBlockPage("ctlProfilPhysicalBlock", ctlProfilPhysicalBlockLayout(), kCtlProfilPhysicalBlockDesignSize, "", /*hideOnRelease=*/true) {}

}  // namespace QDV730DTM
