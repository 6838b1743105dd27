#include "pages/offline/ctlInpMeasLimits.h"

#include "pages/common/PageClass.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlInpMeasLimits> kClass{"QDV730DTM.ctlInpMeasLimits"};
}  // namespace

ctlInpMeasLimits::ctlInpMeasLimits()
    : TransducerPage("ctlInpMeasLimits", ctlInpMeasLimitsLayout(), kCtlInpMeasLimitsDesignSize, true) {}

}  // namespace QDV730DTM
