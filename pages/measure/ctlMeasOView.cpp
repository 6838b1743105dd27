#include "pages/measure/ctlMeasOView.h"

#include "pages/common/LayoutRows.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOViewLayout() {
    using namespace layout;
    const Props valueStyle{controlType(PXKCTL01::ctEdit), {"labelwidth", 120}, kUnitQuarter};
    const Props statusStyle{controlType(PXKCTL01::ctEdit), {"labelwidth", 150}, kNoUnit};
    // Value and status of each measured value, top to bottom; pairs stand a little further apart
    // than the two rows of a pair.
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane({8040, 60, 855, 405}),
            field(0, "", {120, 60, 7800, 255}, "TRANS/1/FlowCori/MASS_FLOW/Value", valueStyle),
            field(1, "", {120, 330, 7800, 255}, "TRANS/1/FlowCori/MASS_FLOW/Status", statusStyle),
            field(6, "", {120, 660, 7800, 255}, "TRANS/1/FlowCori/VOLUME_FLOW/Value", valueStyle),
            field(7, "", {120, 930, 7800, 255}, "TRANS/1/FlowCori/VOLUME_FLOW/Status", statusStyle),
            field(8, "", {120, 1260, 7800, 255}, "TRANS/1/FlowCori/DENSITY/Value", valueStyle),
            field(11, "", {120, 1530, 7800, 255}, "TRANS/1/FlowCori/DENSITY/Status", statusStyle),
            field(12, "", {120, 1860, 7800, 255}, "TRANS/1/FlowCori/TEMPERATURE/Value", valueStyle),
            field(15, "", {120, 2130, 7800, 255}, "TRANS/1/FlowCori/TEMPERATURE/Status", statusStyle),
            field(2, "", {120, 2460, 7800, 255}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Value", valueStyle),
            field(3, "", {120, 2730, 7800, 255}, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Status", statusStyle),
            field(4, "", {120, 3060, 7800, 255}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Value", valueStyle),
            field(5, "", {120, 3330, 7800, 255}, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Status", statusStyle),
            field(9, "", {120, 3660, 7800, 255}, "TRANS/1/FlowCori/MANU/DEG_BAUME/Value", valueStyle),
            field(10, "", {120, 3930, 7800, 255}, "TRANS/1/FlowCori/MANU/DEG_BAUME/Status", statusStyle),
            field(13, "", {120, 4260, 7800, 255}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Value", valueStyle),
            field(14, "", {120, 4530, 7800, 255}, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Status", statusStyle),
            paramSite({8040, 540, 480, 375}),
        }};
    return layout;
}

ctlMeasOView::ctlMeasOView() : OverviewPage("ctlMeasOView", ctlMeasOViewLayout()) {}

}  // namespace QDV730DTM
