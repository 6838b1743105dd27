#include "pages/measure/ctlMeasConc.h"

#include "pages/common/LayoutRows.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {

constexpr std::array<MeasuredValueBarPage::Value, 4> kValues{{
    {"barVolConc", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION"},
    {"barMassConc", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION"},
    {"barDegBaume", "TRANS/1/FlowCori/MANU/DEG_BAUME"},
    {"barSolidFlow", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW"},
}};

}  // namespace

const PageLayout& ctlMeasConcLayout() {
    using namespace layout;
    using PXKCTL01::ctEdit;
    const Props colours{{"Color", kBarBlue}, {"LimitColor", kBarBlue}, {"RangeMin", 20}, {"RangeMax", 80}};
    // Each value: its frame, the picture box with bar and value, the limits, the status. The
    // volume concentration bar stores no colours or range: it keeps the bar's defaults.
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane({8040, 60, 855, 405}),
            frame("frmVolConc", "", {120, 0, 7800, 1200}),
            named("ui.PictureBox", "Picture2", "frmVolConc", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barVolConc", "Picture2", {0, 0, 5040, 375}),
            field(0, "Picture2", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(2, "frmVolConc", {120, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(3, "frmVolConc", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(1, "frmVolConc", {120, 900, 7560, 255}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmMassConc", "", {120, 1215, 7800, 1200}),
            named("ui.PictureBox", "Picture1", "frmMassConc", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barMassConc", "Picture1", {0, 0, 5040, 375}, colours),
            field(6, "Picture1", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(5, "frmMassConc", {120, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(4, "frmMassConc", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(7, "frmMassConc", {120, 900, 7560, 255}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmDegBaume", "", {120, 2430, 7800, 1200}),
            named("ui.PictureBox", "Picture3", "frmDegBaume", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barDegBaume", "Picture3", {0, 0, 5040, 375}, colours),
            field(8, "Picture3", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/MANU/DEG_BAUME/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(10, "frmDegBaume", {120, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/DEG_BAUME_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(9, "frmDegBaume", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/DEG_BAUME_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(11, "frmDegBaume", {120, 900, 7560, 255}, "TRANS/1/FlowCori/MANU/DEG_BAUME/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            frame("frmSolidFlow", "", {120, 3645, 7800, 1200}),
            named("ui.PictureBox", "Picture4", "frmSolidFlow", {120, 210, 7560, 375}),
            named("QDV730DTM.ctlBar", "barSolidFlow", "Picture4", {0, 0, 5040, 375}, colours),
            field(12, "Picture4", {5100, 0, 2460, 375}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(14, "frmSolidFlow", {120, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_LO_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths}),
            field(13, "frmSolidFlow", {3960, 630, 3720, 255}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT",
                  {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}),
            field(15, "frmSolidFlow", {120, 900, 7560, 255}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Status",
                  {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}),
            paramSite({8040, 540, 480, 375}),
        }};
    return layout;
}

ctlMeasConc::ctlMeasConc() : MeasuredValueBarPage("ctlMeasConc", ctlMeasConcLayout(), kValues) {}

}  // namespace QDV730DTM
