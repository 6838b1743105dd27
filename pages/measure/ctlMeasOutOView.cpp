#include "pages/measure/ctlMeasOutOView.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "pages/common/LayoutRows.h"
#include "pages/measure/MarkerText.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

bool isTotalizer(int16_t block) { return block == 4 || block == 8; }

}  // namespace

const PageLayout& ctlMeasOutOViewLayout() {
    using namespace layout;
    const Props valueCell{controlType(PXKCTL01::ctEdit), kLocked, kNoLabel, {"unitwidth", -50}};
    const Props otherCell{controlType(PXKCTL01::ctEdit), kLocked, kNoLabel, kNoUnit};
    // A grid of one row a block (block 1 at the top) and the columns value, quality and
    // simulation; the fields in the order of their array indexes.
    static const PageLayout layout{
        {8985, 4890},
        {
            helpPane({120, 4440, 855, 405}),
            field(0, "", {2640, 540, 3000, 375}, "FUNC/1/AI/OUT/Value", valueCell),
            field(1, "", {5760, 1020, 1800, 375}, "FUNC/2/AI/OUT/StatusQuality", otherCell),
            field(2, "", {2640, 1020, 3000, 375}, "FUNC/2/AI/OUT/Value", valueCell),
            field(3, "", {7680, 1020, 1185, 375}, "FUNC/2/AI/SIMULATE/Enabled", otherCell),
            field(4, "", {5760, 540, 1800, 375}, "FUNC/1/AI/OUT/StatusQuality", otherCell),
            field(5, "", {5760, 1500, 1800, 375}, "FUNC/3/AI/OUT/StatusQuality", otherCell),
            field(6, "", {2640, 1500, 3000, 375}, "FUNC/3/AI/OUT/Value", valueCell),
            field(7, "", {7680, 1500, 1185, 375}, "FUNC/3/AI/SIMULATE/Enabled", otherCell),
            field(8, "", {2640, 2460, 3000, 375}, "FUNC/5/AI/OUT/Value", valueCell),
            field(9, "", {2640, 2940, 3000, 375}, "FUNC/6/AI/OUT/Value", valueCell),
            field(10, "", {2640, 3420, 3000, 375}, "FUNC/7/AI/OUT/Value", valueCell),
            field(11, "", {2640, 1980, 3000, 375}, "FUNC/4/TOT/TOTAL/Value", valueCell),
            field(12, "", {2640, 3900, 3000, 375}, "FUNC/8/TOT/TOTAL/Value", valueCell),
            field(13, "", {5760, 2460, 1800, 375}, "FUNC/5/AI/OUT/StatusQuality", otherCell),
            field(14, "", {5760, 2940, 1800, 375}, "FUNC/6/AI/OUT/StatusQuality", otherCell),
            field(15, "", {7680, 2460, 1185, 375}, "FUNC/5/AI/SIMULATE/Enabled", otherCell),
            field(16, "", {7680, 2940, 1185, 375}, "FUNC/6/AI/SIMULATE/Enabled", otherCell),
            field(17, "", {5760, 3420, 1800, 375}, "FUNC/7/AI/OUT/StatusQuality", otherCell),
            field(18, "", {7680, 3420, 1185, 375}, "FUNC/7/AI/SIMULATE/Enabled", otherCell),
            field(19, "", {5760, 1980, 1800, 375}, "FUNC/4/TOT/TOTAL/StatusQuality", otherCell),
            field(20, "", {5760, 3900, 1800, 375}, "FUNC/8/TOT/TOTAL/StatusQuality", otherCell),
            field(31, "", {7680, 540, 1185, 375}, "FUNC/1/AI/SIMULATE/Enabled", otherCell),
            separator("Line1", "", {120, 420, 8745, 0}, "Line1"),
            paramSite({1080, 4440, 480, 375}),
            textLabel("lblSim", "", {7680, 120, 1185, 255}),
            textLabel("lblQuality", "", {5760, 120, 1800, 255}),
            textLabel("lblValue", "", {2640, 120, 3000, 255}),
            textLabel("lblAI1", "", {120, 540, 2400, 375}),
            textLabel("lblAI2", "", {120, 1020, 2400, 375}),
            textLabel("lblAI3", "", {120, 1500, 2400, 375}),
            textLabel("lblAI7", "", {120, 3420, 2400, 375}),
            textLabel("lblAI6", "", {120, 2940, 2400, 375}),
            textLabel("lblAI5", "", {120, 2460, 2400, 375}),
            textLabel("lblTOT4", "", {120, 1980, 2400, 375}),
            textLabel("lblTOT8", "", {120, 3900, 2400, 375}),
        }};
    return layout;
}

ctlMeasOutOView::ctlMeasOutOView() : OverviewPage("ctlMeasOutOView", ctlMeasOutOViewLayout()) {}

void ctlMeasOutOView::InitLanguageDependedControls(int32_t languageId) {
    OverviewPage::InitLanguageDependedControls(languageId);
    OverviewSetLanguage();
}

void ctlMeasOutOView::OverviewSetLanguage() {
    auto context = GetDTMContext();
    if (!context) return;
    for (int16_t n = 1; n <= 8; ++n) {
        const bool tot = isTotalizer(n);
        auto label = find((tot ? "lblTOT" : "lblAI") + std::to_string(n), std::nullopt);
        auto channel = std::dynamic_pointer_cast<clsDataElement>(
            context->Parameters()->Find((tot ? GetPathFunctionBlockTOT(n) : GetPathFunctionBlockAI(n)) + "CHANNEL"));
        // A row without its label or channel keeps its text as it is.
        if (!label || !channel) continue;
        const com::Variant value = channel->TransientValue();
        int32_t index = 0;
        try {
            index = value.toLong();
        } catch (const com::Error&) {
            continue;
        }
        label->setCaption(ReplaceMarker(label->caption(), " " + channel->GetStrValueFromIdxList(index)));
    }
}

void ctlMeasOutOView::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    OverviewPage::ParameterChangedCtl(element);
    if (!element || element->Name() != "PHYS/IDENT_NUMBER_SELECTOR") return;
    bool show = true;
    try {
        show = element->TransientValue().toInteger() != 0;
    } catch (const com::Error&) {
        return;
    }
    for (const char* name : {"lblAI5", "lblAI6", "lblAI7", "lblTOT8"})
        if (auto label = find(name, std::nullopt)) label->setVisible(show);
}

}  // namespace QDV730DTM
