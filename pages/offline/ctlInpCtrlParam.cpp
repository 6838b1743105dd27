#include "pages/offline/ctlInpCtrlParam.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

// Labels are shown whole here, unlike on the limit pages.
ctlInpCtrlParam::ctlInpCtrlParam()
    : TransducerPage("ctlInpCtrlParam", ctlInpCtrlParamLayout(), kCtlInpCtrlParamDesignSize, false) {}

}  // namespace QDV730DTM
