/*
 * Describes the measuring-limit tab of the input page, built once by Layout and handed to
 * TransducerPage. It has four limit frames, for mass flow, volume flow, density and temperature,
 * each with unit, low and high rows.
 */
#include "pages/offline/ctlInpMeasLimits.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

const PageLayout& ctlInpMeasLimits::Layout() {
    using namespace layout;
    // The frames sit as on the concentration-limit tab, at x 0 and 4560, y 120 and 2160. Here the
    // first numbers run 0 to 11 in list order, while the last numbers go 2 to 4, 10 to 12, 6 to 8
    // and 14 to 16, frame by frame.
    static const PageLayout layout{{9090, 4170},
                                   {
                                       helpPane({8160, 3120, 855, 1095}),
                                       limitFrame("frmMassFlowLimit", 0, 120),
                                       limitField(0, "frmMassFlowLimit", "TRANS/1/FlowCori/MASS_FLOW_UNITS", 0, 2),
                                       limitField(1, "frmMassFlowLimit", "TRANS/1/FlowCori/MASS_FLOW_LO_LIMIT", 1, 3),
                                       limitField(2, "frmMassFlowLimit", "TRANS/1/FlowCori/MASS_FLOW_HI_LIMIT", 2, 4),
                                       limitFrame("frmVolFlowLimit", 4560, 120),
                                       limitField(3, "frmVolFlowLimit", "TRANS/1/FlowCori/VOLUME_FLOW_UNITS", 0, 10),
                                       limitField(4, "frmVolFlowLimit", "TRANS/1/FlowCori/VOLUME_FLOW_LO_LIMIT", 1, 11),
                                       limitField(5, "frmVolFlowLimit", "TRANS/1/FlowCori/VOLUME_FLOW_HI_LIMIT", 2, 12),
                                       limitFrame("frmDensityLimit", 0, 2160),
                                       limitField(6, "frmDensityLimit", "TRANS/1/FlowCori/DENSITY_UNITS", 0, 6),
                                       limitField(7, "frmDensityLimit", "TRANS/1/FlowCori/DENSITY_LO_LIMIT", 1, 7),
                                       limitField(8, "frmDensityLimit", "TRANS/1/FlowCori/DENSITY_HI_LIMIT", 2, 8),
                                       limitFrame("frmTempLimit", 4560, 2160),
                                       limitField(9, "frmTempLimit", "TRANS/1/FlowCori/TEMPERATURE_UNITS", 0, 14),
                                       limitField(10, "frmTempLimit", "TRANS/1/FlowCori/TEMPERATURE_LO_LIMIT", 1, 15),
                                       limitField(11, "frmTempLimit", "TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT", 2, 16),
                                       paramSite(),
                                   }};
    return layout;
}

// Takes the same true as the concentration-limit tab, unlike the control-parameter tab.
ctlInpMeasLimits::ctlInpMeasLimits() : TransducerPage("ctlInpMeasLimits", Layout(), true) {}

}  // namespace QDV730DTM
