#include "pages/measure/ctlMeasOView.h"

#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlMeasOView::ctlMeasOView() : OverviewPage("ctlMeasOView", ctlMeasOViewLayout(), kCtlMeasOViewDesignSize) {}

}  // namespace QDV730DTM
