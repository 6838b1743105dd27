#include "pages/measure/ctlMeasOutOView.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "pages/measure/Layouts.h"
#include "pages/measure/MarkerText.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {


bool isTotalizer(int16_t block) {
    return block == 4 || block == 8;
}

}  // namespace

ctlMeasOutOView::ctlMeasOutOView()
    : OverviewPage("ctlMeasOutOView", ctlMeasOutOViewLayout(), kCtlMeasOutOViewDesignSize) {}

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
