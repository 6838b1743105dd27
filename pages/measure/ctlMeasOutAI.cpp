#include "pages/measure/ctlMeasOutAI.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "pages/measure/Layouts.h"
#include "pages/measure/MeasuredBar.h"

namespace QDV730DTM {

namespace {
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true};
}  // namespace

ctlMeasOutAI::ctlMeasOutAI()
    : OutputBlockPage("ctlMeasOutAI", ctlMeasOutAILayout(), kCtlMeasOutAIDesignSize, "AI", kTraits) {}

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
