#include "pages/measure/ctlMeasFlow.h"

#include "pages/measure/Layouts.h"

namespace QDV730DTM {

namespace {

constexpr std::array<MeasuredValueBarPage::Value, 4> kValues{{
    {"barMassFlow", "TRANS/1/FlowCori/MASS_FLOW"},
    {"barVolFlow", "TRANS/1/FlowCori/VOLUME_FLOW"},
    {"barDensity", "TRANS/1/FlowCori/DENSITY"},
    {"barTemp", "TRANS/1/FlowCori/TEMPERATURE"},
}};
}  // namespace

ctlMeasFlow::ctlMeasFlow() : MeasuredValueBarPage("ctlMeasFlow", ctlMeasFlowLayout(), kValues) {}

}  // namespace QDV730DTM
