#include "pages/measure/ctlMeasOView.h"

#include "pages/common/PageClass.h"
#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {
const PageClass<ctlMeasOView> kClass{"QDV730DTM.ctlMeasOView"};
}  // namespace

ctlMeasOView::ctlMeasOView() : OverviewPage("ctlMeasOView", ctlMeasOViewLayout(), kCtlMeasOViewDesignSize) {}

}  // namespace QDV730DTM
