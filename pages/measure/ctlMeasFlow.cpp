#include "pages/measure/ctlMeasFlow.h"

#include "pages/common/LayoutRows.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {

constexpr std::array<MeasuredValueBarPage::Value, 4> kValues{{
    {"barMassFlow", "TRANS/1/FlowCori/MASS_FLOW"},
    {"barVolFlow", "TRANS/1/FlowCori/VOLUME_FLOW"},
    {"barDensity", "TRANS/1/FlowCori/DENSITY"},
    {"barTemp", "TRANS/1/FlowCori/TEMPERATURE"},
}};

}  // namespace

const PageLayout& ctlMeasFlowLayout() {
    using namespace layout;
    using PXKCTL01::ctEdit;
    const Props colours{{"Color", kBarBlue}, {"LimitColor", kBarBlue}, {"RangeMin", 20}, {"RangeMax", 80}};
    // Each value: its frame, the picture box with bar and value, the limits, the status.
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane({8040, 60, 855, 405}),
            frame("frmMassFlow", "", {120, 0, 7800, 1200}),
            named("ui.PictureBox", "Picture2", "frmMassFlow", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barMassFlow", "Picture2", {0, 0, 5040, 375}, colours),
            field(0, "Picture2", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/MASS_FLOW/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(2, "frmMassFlow", {120, 630, 3720, 255}, "TRANS/1/FlowCori/MASS_FLOW_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(3, "frmMassFlow", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/MASS_FLOW_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(1, "frmMassFlow", {120, 900, 7560, 255}, "TRANS/1/FlowCori/MASS_FLOW/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmVolFlow", "", {120, 1215, 7800, 1200}),
            named("ui.PictureBox", "Picture1", "frmVolFlow", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barVolFlow", "Picture1", {0, 0, 5040, 375}, colours),
            field(6, "Picture1", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/VOLUME_FLOW/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(5, "frmVolFlow", {120, 630, 3720, 255}, "TRANS/1/FlowCori/VOLUME_FLOW_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(4, "frmVolFlow", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/VOLUME_FLOW_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(7, "frmVolFlow", {120, 900, 7560, 255}, "TRANS/1/FlowCori/VOLUME_FLOW/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmDensity", "", {120, 2430, 7800, 1200}),
            named("ui.PictureBox", "Picture3", "frmDensity", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barDensity", "Picture3", {0, 0, 5040, 375}, colours),
            field(8, "Picture3", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/DENSITY/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(10, "frmDensity", {120, 630, 3720, 255}, "TRANS/1/FlowCori/DENSITY_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(9, "frmDensity", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/DENSITY_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(11, "frmDensity", {120, 900, 7560, 255}, "TRANS/1/FlowCori/DENSITY/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmTemp", "", {120, 3645, 7800, 1200}),
            named("ui.PictureBox", "Picture4", "frmTemp", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barTemp", "Picture4", {0, 0, 5040, 375}, colours),
            field(12, "Picture4", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/TEMPERATURE/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(14, "frmTemp", {120, 630, 3720, 255}, "TRANS/1/FlowCori/TEMPERATURE_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(13, "frmTemp", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(15, "frmTemp", {120, 900, 7560, 255}, "TRANS/1/FlowCori/TEMPERATURE/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            paramSite({8040, 540, 480, 375}),
        }};
    return layout;
}

ctlMeasFlow::ctlMeasFlow() : MeasuredValueBarPage("ctlMeasFlow", ctlMeasFlowLayout(), kValues) {}

}  // namespace QDV730DTM
