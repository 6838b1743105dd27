/*
 * Describes the totalizer function block page as one stored layout and builds the page from it.
 * Layout fills a function-local static table once and returns the same reference on every call.
 * The constructor passes that table and the block name "TOT" to FunctionBlockPage. The table puts
 * three pictures on nearly the same spot: picMeas with its settings frame is shown, and the
 * output-limit and batch pictures start hidden. panelTabs names the three in tab order, while the
 * revision, tag and channel fields sit outside any picture, above them.
 */
#include "pages/offline/ctlIOpFuncTOT.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

// Every tag keeps its %d placeholder; nothing in this table fills it in.
const PageLayout& ctlIOpFuncTOT::Layout() {
    using namespace layout;
    // As the analog input page: panels followed by their content, only the first panel visible.
    constexpr int32_t w = 4815;
    // The first number of each panelField is not its place in the list: the unit field, first in
    // the table, is 17, and the settings below it run 0, 7, 1, 2 from top to bottom.
    static const PageLayout layout{
        {9090, 5175},
        {
            helpPane({6360, 480, 735, 615}),
            picture("picMeas", "", {120, 1320, 8775, 3615}),
            panelField(17, "picMeas", "FUNC/%d/TOT/UNIT_TOT", {120, 120, w}, {labelWidth(-35), kNoUnit}),
            frame("frmTotSettings", "picMeas", {0, 480, 5055, 1755}),
            panelField(0, "frmTotSettings", "FUNC/%d/TOT/SET_TOT", {120, 240, w},
                       {labelWidth(-35), kNoUnit, kUnitText}),
            panelField(7, "frmTotSettings", "FUNC/%d/TOT/MODE_TOT", {120, 600, w},
                       {labelWidth(-35), kNoUnit, kUnitText}),
            panelField(1, "frmTotSettings", "FUNC/%d/TOT/FAIL_TOT", {120, 960, w},
                       {labelWidth(-35), kNoUnit, kUnitText}),
            panelField(2, "frmTotSettings", "FUNC/%d/TOT/PRESET_TOT", {120, 1320, w},
                       {labelWidth(-35), unitWidth(-25), kUnitText}),
            picture("picOutputLimits", "", {120, 1440, 6015, 2415}, {.visible = false}),
            frame("frmOutLimits", "picOutputLimits", {0, 0, 5055, 2175}),
            panelField(6, "frmOutLimits", "FUNC/%d/TOT/LO_LO_LIM", {120, 240, w},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(11, "frmOutLimits", "FUNC/%d/TOT/LO_LIM", {120, 600, w},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(16, "frmOutLimits", "FUNC/%d/TOT/HI_HI_LIM", {120, 960, w},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(21, "frmOutLimits", "FUNC/%d/TOT/HI_LIM", {120, 1320, w},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(22, "frmOutLimits", "FUNC/%d/TOT/ALARM_HYS", {120, 1680, w},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            picture("picBatch", "", {120, 1440, 5295, 1935}, {.visible = false}),
            frame("frmBatchInfo", "picBatch", {0, 0, 5055, 1815}),
            panelField(3, "frmBatchInfo", "FUNC/%d/TOT/BATCH/BATCH_ID", {120, 240, w}, {labelWidth(-40)}),
            panelField(4, "frmBatchInfo", "FUNC/%d/TOT/BATCH/RUP", {120, 600, w}, {labelWidth(-40)}),
            panelField(5, "frmBatchInfo", "FUNC/%d/TOT/BATCH/OPERATION", {120, 960, w}, {labelWidth(-40)}),
            panelField(20, "frmBatchInfo", "FUNC/%d/TOT/BATCH/PHASE", {120, 1320, w}, {labelWidth(-40)}),
            panelTabs("picMeas|picOutputLimits|picBatch"),
            panelField(13, "", "FUNC/%d/TOT/ST_REV", {5280, 120, 3615}, {labelWidth(-55), kNoUnit}),
            panelField(14, "", "FUNC/%d/TOT/TAG_DESC", {240, 120, 4695}, {labelWidth(-20), kNoUnit}),
            panelField(15, "", "FUNC/%d/TOT/CHANNEL", {240, 480, 4695}, {labelWidth(-20), kNoUnit}),
            paramSite(),
        }};
    return layout;
}

// If nothing called Layout() before, the first page built here also builds the shared table.
ctlIOpFuncTOT::ctlIOpFuncTOT() : FunctionBlockPage("ctlIOpFuncTOT", Layout(), "TOT") {}

}  // namespace QDV730DTM
