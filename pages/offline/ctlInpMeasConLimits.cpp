#include "pages/offline/ctlInpMeasConLimits.h"

#include "pages/common/PageClass.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlInpMeasConLimits> kClass{"QDV730DTM.ctlInpMeasConLimits"};
}  // namespace

ctlInpMeasConLimits::ctlInpMeasConLimits()
    : TransducerPage("ctlInpMeasConLimits", ctlInpMeasConLimitsLayout(), kCtlInpMeasConLimitsDesignSize, true) {}

}  // namespace QDV730DTM
