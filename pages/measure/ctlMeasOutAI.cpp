#include "pages/measure/ctlMeasOutAI.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "pages/common/LayoutRows.h"
#include "pages/measure/MeasuredBar.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

const PageLayout& ctlMeasOutAILayout() {
    using namespace layout;
    using PXKCTL01::ctEdit;
    // The bar keeps its default colours and range.
    static const PageLayout layout{
        {8985, 4890},
        {
            frame("frmMeasOutAI", "", {120, 120, 8745, 1935}),
            named("ui.PictureBox", "Picture2", "frmMeasOutAI", {120, 240, 8505, 615}),
            named("QDV730DTM.ctlBar", "barAIOut", "Picture2", {0, 0, 5670, 615}),
            field(0, "Picture2", {5760, 120, 2745, 375}, "FUNC/%d/AI/OUT/Value",
                  {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}),
            field(3, "frmMeasOutAI", {4440, 1020, 4185, 375}, "FUNC/%d/AI/OUT_SCALE/Up_Val",
                  {controlType(ctEdit), kLabelTwoFifths, kUnitQuarter, kLocked}),
            field(2, "frmMeasOutAI", {120, 1020, 4200, 375}, "FUNC/%d/AI/OUT_SCALE/Lo_Val",
                  {controlType(ctEdit), kLabelTwoFifths, kLocked}),
            frame("frmMeasOutAIStatus", "", {120, 2160, 8745, 735}),
            field(4, "frmMeasOutAIStatus", {120, 300, 4200, 375}, "FUNC/%d/AI/OUT/StatusLimit",
                  {controlType(ctEdit), {"labelwidth", -22}, kNoUnit}),
            field(5, "frmMeasOutAIStatus", {4440, 300, 4185, 375}, "FUNC/%d/AI/OUT/StatusQuality",
                  {controlType(ctEdit), {"labelwidth", -15}, kNoUnit}),
            frame("frmMeasOutAISimulate", "", {120, 3000, 8745, 735}),
            field(6, "frmMeasOutAISimulate", {120, 300, 4200, 375}, "FUNC/%d/AI/SIMULATE/Enabled",
                  {controlType(ctEdit), kLabelTwoFifths, kNoUnit, kLocked}),
            field(7, "frmMeasOutAISimulate", {4440, 300, 4185, 375}, "FUNC/%d/AI/MODE_BLK/Actual",
                  {controlType(ctEdit), kLabelTwoFifths, kNoUnit}),
            helpPane({120, 3960, 855, 405}),
            paramSite({1080, 3960, 480, 375}),
        }};
    return layout;
}

ctlMeasOutAI::ctlMeasOutAI() : OutputBlockPage("ctlMeasOutAI", ctlMeasOutAILayout(), "AI", kBlockPage) {}

MeasuredBar ctlMeasOutAI::bar() const {
    const std::string prefix = GetPathFunctionBlockAI(BlockIndex());
    return {"barAIOut", prefix + "OUT/Value", prefix + "OUT_SCALE/Lo_Val", prefix + "OUT_SCALE/Up_Val"};
}

void ctlMeasOutAI::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    OutputBlockPage::ParameterChangedCtl(element);
    if (element) BarFollowElement(*this, bar(), *element);
}

void ctlMeasOutAI::ParameterSetChangedCtl() {
    // The bar first, then the fields.
    BarFromDataSet(*this, bar());
    OutputBlockPage::ParameterSetChangedCtl();
}

}  // namespace QDV730DTM
