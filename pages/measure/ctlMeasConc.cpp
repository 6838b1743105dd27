#include "pages/measure/ctlMeasConc.h"

#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {

constexpr std::array<MeasuredValueBarPage::Value, 4> kValues{{
    {"barVolConc", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION"},
    {"barMassConc", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION"},
    {"barDegBaume", "TRANS/1/FlowCori/MANU/DEG_BAUME"},
    {"barSolidFlow", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW"},
}};
}  // namespace

ctlMeasConc::ctlMeasConc() : MeasuredValueBarPage("ctlMeasConc", ctlMeasConcLayout(), kValues) {}

}  // namespace QDV730DTM
