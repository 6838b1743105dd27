/*
 * Describes the control-parameter tab of the input page as one stored layout, built once by Layout
 * and passed to TransducerPage by the constructor.
 */
#include "pages/offline/ctlInpCtrlParam.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

const PageLayout& ctlInpCtrlParam::Layout() {
    using namespace layout;
    // Six fields stand in one column at heights 120 to 2520, 480 apart, with the concentration
    // function in the frame below them. The second numbers run 1 to 7 in list order, so that frame
    // field comes first although it sits lowest. Only the three fields with units get a unit width
    // of -10.
    static const PageLayout layout{
        {9090, 4245},
        {
            helpPane({7440, 2040, 495, 735}),
            frame("frmCtrlParamOption", "", {0, 3120, 9015, 975}),
            paramField(9, "frmCtrlParamOption", "TRANS/1/FlowCori/MANU/_conc_function", {120, 360, 4935, 315}, 1,
                       ctEdit, {labelWidth(-55), kNoUnit}),
            paramField(0, "", "TRANS/1/FlowCori/CALIBR_FACTOR", {120, 2040, 4935, 315}, 2, ctEdit,
                       {labelWidth(-55), kNoUnit}),
            paramField(2, "", "TRANS/1/FlowCori/MANU/_low_flow_threshold", {120, 120, 4935, 315}, 3, ctEdit,
                       {labelWidth(-55), unitWidth(-10), kUnitText}),
            paramField(3, "", "TRANS/1/FlowCori/MANU/_zero_flow_add_offset", {120, 600, 4935, 315}, 4, ctEdit,
                       {labelWidth(-55), unitWidth(-10), kUnitText}),
            paramField(1, "", "TRANS/1/FlowCori/FLOW_DIRECTION", {120, 1080, 4935, 315}, 5, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(12, "", "TRANS/1/FlowCori/MANU/_flow_mode", {120, 1560, 4935, 315}, 6, ctEdit,
                       {labelWidth(-55), kNoUnit}),
            paramField(4, "", "TRANS/1/FlowCori/NOMINAL_SIZE", {120, 2520, 4935, 315}, 7, ctEdit,
                       {labelWidth(-55), unitWidth(-10), kUnitText}),
            paramSite(),
        }};
    return layout;
}

// Labels are shown whole here, unlike on the limit pages.
ctlInpCtrlParam::ctlInpCtrlParam() : TransducerPage("ctlInpCtrlParam", Layout(), false) {}

}  // namespace QDV730DTM
