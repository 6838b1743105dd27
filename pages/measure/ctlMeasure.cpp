/*
 * Builds the top-level measured-value page from a static layout and wires its tab strip and its
 * status bar. The status bar's request callbacks queue the diagnosis read and the 32 CycleList
 * paths on the groups they are handed, whichever tab is in view. InitControls runs one design-time
 * tab click after the base setup, and ShowControl selects a tab from the path before handing over
 * to the base.
 */
#include "pages/measure/ctlMeasure.h"

#include "pages/common/LayoutRows.h"
#include "pages/common/Navigation.h"
#include "pages/common/StatusRequests.h"
#include "pages/common/TabStrips.h"
#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

namespace {

constexpr const char* kPageName = "ctlMeasure";
constexpr PageTraits kTraits{.host = true, .nestedFirst = true};

}  // namespace

// Built once on first call and shared by every ctlMeasure; the strip lists its tabs as OView,
// Flow, Conc, which differs from the row order.
const PageLayout& ctlMeasureLayout() {
    using namespace layout;
    // The nested pages are numbered in this order: ctlMeasOView, ctlMeasConc, ctlMeasFlow,
    // ctlStatus.
    static const PageLayout layout{
        {9225, 7470},
        {
            named("QDV730DTM.ctlMeasOView", "ctlMeasOView", "", kTabPage),
            named("QDV730DTM.ctlMeasConc", "ctlMeasConc", "", kTabPage),
            named("QDV730DTM.ctlMeasFlow", "ctlMeasFlow", "", kTabPage),
            button("HelpButton", "", kHelpButton),
            named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
            named("QDV730DTM.ctlHeadline", "ctlHeadline", "", kHeadline, {{"title", ""}}),
            helpPane(kTopHelpPane),
            named("ui.TabStrip", "TabStrip", "", kTabStrip, {{"tabs", "ctlMeasOView|ctlMeasFlow|ctlMeasConc"}}),
            paramSite(kTopParamSite),
        }};
    return layout;
}

ctlMeasure::ctlMeasure() : NavigationPage(kPageName, ctlMeasureLayout(), kTraits, NavForm::TopLevel) {
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
    // The first two callbacks add reads to the group they receive, the diagnosis and then the
    // cycle list; the third adds nothing and only writes a trace.
    WireStatusRequests(*get<ctlStatus>("ctlStatus"),
                       {[this](const ctlStatus::GroupPtr& g) { AddStatusReads(*this, g, {"PHYS/DIAGNOSIS"}); },
                        [this](const ctlStatus::GroupPtr& g) { AddStatusReads(*this, g, CycleList()); },
                        [this](const ctlStatus::GroupPtr&) { Trace("ctlStatus_OnRemoveRequests", ""); }});
}

std::vector<std::string> ctlMeasure::CycleList() {
    // Unit, whole measured-value record, lower and upper limit of each value.
    static const char* const kValues[] = {"MASS_FLOW",
                                          "VOLUME_FLOW",
                                          "DENSITY",
                                          "TEMPERATURE",
                                          "MANU/VOLUME_CONCENTRATION",
                                          "MANU/MASS_CONCENTRATION",
                                          "MANU/DEG_BAUME",
                                          "MANU/SOLUTE_FLOW"};
    std::vector<std::string> paths;
    for (const char* value : kValues) {
        const std::string x = std::string("TRANS/1/FlowCori/") + value;
        // Each value yields four paths, so eight values give 32; for MASS_FLOW:
        // TRANS/1/FlowCori/MASS_FLOW_UNITS, TRANS/1/FlowCori/MASS_FLOW/, then the _LO_LIMIT and
        // _HI_LIMIT paths.
        for (const char* suffix : {"_UNITS", "/", "_LO_LIMIT", "_HI_LIMIT"}) paths.push_back(x + suffix);
    }
    return paths;
}

void ctlMeasure::InitControls() {
    NavigationPage::InitControls();
    // One click right after the base setup makes the visible nested page match the strip before
    // any user click.
    DesignTabStrip_Click(*this);
}

bool ctlMeasure::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    std::string rest = controlPfad;
    // A path this page does not own returns false before any tab changes; rest, a copy of the
    // path, is what the later steps use.
    if (!NavIsOwnPfad(GetDTMContext(), kPageName, rest)) return false;
    NavSelectTab(*get<ui::TabStrip>("TabStrip"), rest);
    // An empty rest shows the page itself; for rest "TabStrip.3" the base gets
    // "ctlMeasure.TabStrip.3".
    return NavigationPage::ShowControl(rest.empty() ? kPageName : std::string(kPageName) + "." + rest, ctlName);
}

}  // namespace QDV730DTM
