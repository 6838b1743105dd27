#include "pages/offline/ctlInput.h"

#include "pages/common/LayoutRows.h"
#include "pages/common/TabStrips.h"

namespace QDV730DTM {

const PageLayout& ctlInput::Layout() {
    using namespace layout;
    // The tab pages are numbered for their invoke ids in this order, not in the order of the tabs.
    static const PageLayout layout{
        {9390, 5760},
        {
            nestedPage("ctlInpCtrlParam", {120, 1320, 9015, 4095}, {.tab = 6}),
            nestedPage("ctlInpMeasConLimits", {120, 1320, 9015, 4095}, {.tab = 5}),
            nestedPage("ctlInpMeasLimits", {120, 1320, 9015, 4215}, {.tab = 4}),
            helpPane({8640, 240, 615, 735}),
            tabStrip({0, 840, 9255, 4815}, "ctlInpCtrlParam|ctlInpMeasLimits|ctlInpMeasConLimits"),
            paramField(0, "", "TRANS/1/FlowCori/ST_REV", {5280, 240, 3615, 315}, 1, ctEdit, {labelWidth(-55), kNoUnit}),
            paramField(1, "", "TRANS/1/FlowCori/TAG_DESC", {240, 240, 4695, 315}, 2, ctEdit,
                       {labelWidth(-20), kNoUnit, kUnitText}),
            paramSite(),
        }};
    return layout;
}

ctlInput::ctlInput() : NavigationPage("ctlInput", Layout(), kHostPage, NavForm::Nested) {
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { TabStrip_Click(); });
}

void ctlInput::InitControls() {
    NavigationPage::InitControls();
    TabStrip_Click();
}

// This page's tab click writes no trace line.
void ctlInput::TabStrip_Click() { DesignTabStrip_Click(*this, false); }

}  // namespace QDV730DTM
