#include "pages/measure/ctlMeasFlow.h"

namespace QDV730DTM {

namespace {

const std::array<MeasuredValueBarPage::Value, 4> kValues{{
    QDV_MEASURED_VALUE("frmMassFlow", "barMassFlow", "TRANS/1/FlowCori/MASS_FLOW"),
    QDV_MEASURED_VALUE("frmVolFlow", "barVolFlow", "TRANS/1/FlowCori/VOLUME_FLOW"),
    QDV_MEASURED_VALUE("frmDensity", "barDensity", "TRANS/1/FlowCori/DENSITY"),
    QDV_MEASURED_VALUE("frmTemp", "barTemp", "TRANS/1/FlowCori/TEMPERATURE"),
}};

}  // namespace

const PageLayout& ctlMeasFlowLayout() {
    static const PageLayout layout = MeasuredValueBarPage::Layout(kValues);
    return layout;
}

ctlMeasFlow::ctlMeasFlow() : MeasuredValueBarPage("ctlMeasFlow", ctlMeasFlowLayout(), kValues) {}

}  // namespace QDV730DTM
