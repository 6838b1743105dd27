#include "pages/offline/ctlInpMeasConLimits.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlInpMeasConLimits::ctlInpMeasConLimits()
    : TransducerPage("ctlInpMeasConLimits", ctlInpMeasConLimitsLayout(), kCtlInpMeasConLimitsDesignSize, true) {}

}  // namespace QDV730DTM
