#include "pages/measure/ctlMeasOutTOT.h"

#include "pages/common/PageClass.h"
#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlMeasOutTOT> kClass{"QDV730DTM.ctlMeasOutTOT"};
// Block 4 is the first totalizer.
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true, .blockIndexDefault = 4};
}  // namespace

ctlMeasOutTOT::ctlMeasOutTOT()
    : OutputBlockPage("ctlMeasOutTOT", ctlMeasOutTOTLayout(), kCtlMeasOutTOTDesignSize, "TOT", kTraits) {}

}  // namespace QDV730DTM
