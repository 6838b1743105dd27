#include "pages/measure/ctlMeasConc.h"

namespace QDV730DTM {

namespace {

const std::array<MeasuredValueBarPage::Value, 4> kValues{{
    // The volume concentration bar stores no colours or range: it keeps the bar's defaults.
    QDV_MEASURED_VALUE("frmVolConc", "barVolConc", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION",
                       MeasuredValueBarPage::kBarDefaults),
    QDV_MEASURED_VALUE("frmMassConc", "barMassConc", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION"),
    QDV_MEASURED_VALUE("frmDegBaume", "barDegBaume", "TRANS/1/FlowCori/MANU/DEG_BAUME"),
    QDV_MEASURED_VALUE("frmSolidFlow", "barSolidFlow", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW"),
}};

}  // namespace

const PageLayout& ctlMeasConcLayout() {
    static const PageLayout layout = MeasuredValueBarPage::Layout(kValues);
    return layout;
}

ctlMeasConc::ctlMeasConc() : MeasuredValueBarPage("ctlMeasConc", ctlMeasConcLayout(), kValues) {}

}  // namespace QDV730DTM
