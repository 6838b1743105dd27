#include "pages/online/ctlSimulation.h"

#include "pages/common/LayoutRows.h"
#include "pages/online/ctlSimuCh.h"

namespace QDV730DTM {

namespace {

constexpr int32_t kDispTabStripUpdate = 0x6003001C;

BlockTabVariant variant() {
    BlockTabVariant v;
    v.captionKey = CaptionKey::PageAndTabKey;
    v.channel = BlockTabStrip::ChannelOfAnalogInput();
    v.keepMarkerWithoutChannel = true;
    v.controls = ControlLookup::ByBlockType;
    // A key may only drive the simulation page, for a function block.
    v.allowed = {{"ctlSimuCh", 1, 8}};
    v.statusBar = "ctlStatus";
    v.ignoreUpdateErrors = true;
    return v;
}

}  // namespace

const PageLayout& ctlSimulation::Layout() {
    using namespace layout;
    // The nested pages are numbered in this order: ctlSimuCh, ctlStatus. The one stored tab is
    // replaced by the run-time tab list as soon as the page starts.
    static const PageLayout layout{
        {9225, 7470},
        {
            nestedPage("ctlSimuCh", kTabPage, {.caption = "ctlSimuCh"}),
            button("HelpButton", "", kHelpButton),
            nestedPage("ctlStatus", kStatusBar, {.caption = "ctlStatus", .props = {{"cyclicrefresh", true}}}),
            headline("ctlHeadline", kHeadline, {.caption = "ctlHeadline", .props = {{"title", ""}}}),
            helpPane(kTopHelpPane),
            tabStrip(kTabStrip, "ctlSimuChAI", {.caption = "TabStrip"}),
            paramSite(kTopParamSite),
        }};
    return layout;
}

// The block page starts before the page's own steps, so that the first tab click re-targets it.
ctlSimulation::ctlSimulation()
    : BlockStripPage("ctlSimulation", Layout(), kHostNestedFirst, variant(), kDispTabStripUpdate) {}

void ctlSimulation::AddCycleRequests(const ctlStatus::GroupPtr& group) {
    std::string name, control;
    int16_t block = 0;
    SplitTabKey(SelectedKey(), name, block);
    ProfibusBlockFlags blockClass = pbfNoneBlock;
    if (!tabs().GetTabBlockType(name, control, blockClass) || blockClass != pbfFunctionAIBlock || block < 1) return;
    for (const auto& path : ctlSimuCh::SimulationElements(block)) AddRead(group, path);
}

}  // namespace QDV730DTM
