#include "pages/measure/ctlMeasOutTOT.h"

#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {
// Block 4 is the first totalizer.
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true, .blockIndexDefault = 4};
}  // namespace

ctlMeasOutTOT::ctlMeasOutTOT()
    : OutputBlockPage("ctlMeasOutTOT", ctlMeasOutTOTLayout(), kCtlMeasOutTOTDesignSize, "TOT", kTraits) {}

}  // namespace QDV730DTM
