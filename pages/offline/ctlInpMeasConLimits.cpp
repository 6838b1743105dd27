/*
 * Describes the concentration-limit tab of the input page: four limit frames, each with a unit
 * row, a low-limit row and a high-limit row, built once by Layout and given to TransducerPage.
 */
#include "pages/offline/ctlInpMeasConLimits.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

const PageLayout& ctlInpMeasConLimits::Layout() {
    using namespace layout;
    // The frames sit in a two-by-two grid at x 0 and 4560, y 120 and 2160. In each limitField the
    // fourth number is the row inside the frame, from 0 for units to 2 for the high limit. The
    // last number runs in threes per frame: 1 to 3, 13 to 15, 5 to 7 and 9 to 11.
    static const PageLayout layout{
        {9090, 4200},
        {
            helpPane({8040, 0, 495, 615}),
            limitFrame("frmMassConLimit", 0, 120),
            limitField(9, "frmMassConLimit", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_UNITS", 0, 1),
            limitField(10, "frmMassConLimit", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_LO_LIMIT", 1, 2),
            limitField(11, "frmMassConLimit", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_HI_LIMIT", 2, 3),
            limitFrame("frmVolConLimit", 4560, 120),
            limitField(0, "frmVolConLimit", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_UNITS", 0, 13),
            limitField(1, "frmVolConLimit", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_LO_LIMIT", 1, 14),
            limitField(2, "frmVolConLimit", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_HI_LIMIT", 2, 15),
            limitFrame("frmDegBaumeLimit", 0, 2160),
            limitField(3, "frmDegBaumeLimit", "TRANS/1/FlowCori/MANU/DEG_BAUME_UNITS", 0, 5),
            limitField(4, "frmDegBaumeLimit", "TRANS/1/FlowCori/MANU/DEG_BAUME_LO_LIMIT", 1, 6),
            limitField(5, "frmDegBaumeLimit", "TRANS/1/FlowCori/MANU/DEG_BAUME_HI_LIMIT", 2, 7),
            limitFrame("frmSolidLimit", 4560, 2160),
            limitField(6, "frmSolidLimit", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_UNITS", 0, 9),
            limitField(7, "frmSolidLimit", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_LO_LIMIT", 1, 10),
            limitField(8, "frmSolidLimit", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT", 2, 11),
            paramSite(),
        }};
    return layout;
}

// Passes true where the control-parameter tab passes false.
ctlInpMeasConLimits::ctlInpMeasConLimits() : TransducerPage("ctlInpMeasConLimits", Layout(), true) {}

}  // namespace QDV730DTM
