#include "pages/offline/ctlInpMeasLimits.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlInpMeasLimits::ctlInpMeasLimits()
    : TransducerPage("ctlInpMeasLimits", ctlInpMeasLimitsLayout(), kCtlInpMeasLimitsDesignSize, true) {}

}  // namespace QDV730DTM
