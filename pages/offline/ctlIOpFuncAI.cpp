/*
 * Defines the analog input function block page: a static PageLayout of size 9090 by 5175, and a
 * constructor that hands it to FunctionBlockPage with block kind "AI". The body holds three
 * panels, pictMeas, picOutputLimits and picBatch, switched by the design strip. Every field tag
 * carries "%d" for the block number, and the header fields ST_REV, TAG_DESC, CHANNEL and
 * BlockIndex come after the strip in the row order.
 */
#include "pages/offline/ctlIOpFuncAI.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {
// Font of the BlockIndex field only, the one bold label on the page.
constexpr const char* kBold = "MS Sans Serif,8.25,bold";
}  // namespace

// The layout is a function-local static, built on the first call and returned to every instance
// afterwards.
const PageLayout& ctlIOpFuncAI::Layout() {
    using namespace layout;
    // Each panel is followed by what it holds. The panels are not switched at start, so only the
    // first one is stored visible: its rectangle covers the other two.
    constexpr int32_t w = 4095;
    // Rows follow the control collection, so the field indices run out of sequence, for example
    // 17, 18, 23, 19 in frmOutScale; picOutputLimits and picBatch set visible to false and lie
    // within pictMeas's rectangle, from 120,1320 to 8895,4935.
    static const PageLayout layout{
        {9090, 5175},
        {
            helpPane({6840, 480, 615, 615}),
            picture("pictMeas", "", {120, 1320, 8775, 3615}),
            frame("frmOutScale", "pictMeas", {4440, 0, 4335, 2475}),
            panelField(17, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Unit", {120, 240, w}, {labelWidth(-55), kNoUnit}),
            panelField(18, "frmOutScale", "FUNC/%d/AI/OUT_UNIT_TEXT", {120, 600, w}, {labelWidth(-55), kNoUnit}),
            panelField(23, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/DecPoint", {120, 960, w}, {labelWidth(-55), kNoUnit}),
            panelField(19, "frmOutScale", "FUNC/%d/AI/PV_FTIME", {120, 1320, w}, {labelWidth(-55), unitWidth(-15)}),
            panelField(4, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Lo_Val", {120, 1680, w},
                       {labelWidth(-27), unitWidth(-33), kUnitText}),
            panelField(5, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Up_Val", {120, 2040, w},
                       {labelWidth(-27), unitWidth(-33), kUnitText}),
            frame("frmPvRange", "pictMeas", {0, 1440, 4335, 1035}),
            panelField(24, "frmPvRange", "FUNC/%d/AI/PV_SCALE/Lo_Val", {120, 240, w},
                       {labelWidth(-27), unitWidth(-33), kUnitText}),
            panelField(25, "frmPvRange", "FUNC/%d/AI/PV_SCALE/Up_Val", {120, 600, w},
                       {labelWidth(-27), unitWidth(-33), kUnitText}),
            frame("frmFailSafe", "pictMeas", {0, 2520, 8775, 1035}),
            panelField(9, "frmFailSafe", "FUNC/%d/AI/FSAFE_TYPE", {120, 240, 6495}, {kNoUnit}),
            panelField(10, "frmFailSafe", "FUNC/%d/AI/FSAFE_VALUE", {120, 600, 6495}, {unitWidth(-25), kUnitText}),
            picture("picOutputLimits", "", {120, 1440, 5535, 2535}, {.visible = false}),
            frame("frmOutLimits", "picOutputLimits", {0, 0, 5055, 2175}),
            panelField(6, "frmOutLimits", "FUNC/%d/AI/LO_LO_LIM", {120, 240, 4815},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(11, "frmOutLimits", "FUNC/%d/AI/LO_LIM", {120, 600, 4815},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(16, "frmOutLimits", "FUNC/%d/AI/HI_HI_LIM", {120, 960, 4815},
                       {labelWidth(-40), unitWidth(-30), kUnitText, {"valueformat", "0.0"}}),
            panelField(21, "frmOutLimits", "FUNC/%d/AI/HI_LIM", {120, 1320, 4815},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            panelField(22, "frmOutLimits", "FUNC/%d/AI/ALARM_HYS", {120, 1680, 4815},
                       {labelWidth(-40), unitWidth(-30), kUnitText}),
            picture("picBatch", "", {120, 1440, 5175, 1935}, {.visible = false}),
            frame("frmBatchInfo", "picBatch", {0, 0, 5055, 1815}),
            panelField(0, "frmBatchInfo", "FUNC/%d/AI/BATCH/BATCH_ID", {120, 240, 4815}, {labelWidth(-40)}),
            panelField(1, "frmBatchInfo", "FUNC/%d/AI/BATCH/RUP", {120, 600, 4815}, {labelWidth(-40)}),
            panelField(2, "frmBatchInfo", "FUNC/%d/AI/BATCH/OPERATION", {120, 960, 4815}, {labelWidth(-40)}),
            panelField(20, "frmBatchInfo", "FUNC/%d/AI/BATCH/PHASE", {120, 1320, 4815}, {labelWidth(-40)}),
            panelTabs("pictMeas|picOutputLimits|picBatch"),
            panelField(12, "", "FUNC/%d/AI/BlockIndex", {6120, 1200, 1815},
                       {labelWidth(-55), kNoUnit, labelText("Block Index"), {"font", kBold}}),
            panelField(13, "", "FUNC/%d/AI/ST_REV", {5280, 120, 3615}, {labelWidth(-55), kNoUnit}),
            panelField(14, "", "FUNC/%d/AI/TAG_DESC", {240, 120, 4695}, {labelWidth(-20), kNoUnit}),
            panelField(15, "", "FUNC/%d/AI/CHANNEL", {240, 480, 4695}, {labelWidth(-20), kNoUnit}),
            paramSite(),
        }};
    // Only HI_HI_LIM sets a value format, "0.0"; FSAFE_TYPE and FSAFE_VALUE are 6495 wide to span
    // the full-width fail-safe frame.
    return layout;
}

// With kind "AI", ChannelParameterName(2) yields "FUNC/2/AI/CHANNEL".
ctlIOpFuncAI::ctlIOpFuncAI() : FunctionBlockPage("ctlIOpFuncAI", Layout(), "AI") {}

}  // namespace QDV730DTM
