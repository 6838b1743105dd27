#include "pages/online/ctlSimulation.h"

#include "pages/online/Layouts.h"
#include "pages/online/ctlSimuCh.h"

namespace QDV730DTM {

namespace {


// The block page starts before the page's own steps, so that the first tab click re-targets it.
constexpr PageTraits kTraits{.host = true, .nestedFirst = true};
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

ctlSimulation::ctlSimulation()
    : BlockStripPage("ctlSimulation", ctlSimulationLayout(), kTraits, variant(), kDispTabStripUpdate) {
    move(0, 0, kCtlSimulationDesignSize.width, kCtlSimulationDesignSize.height);
}

void ctlSimulation::AddCycleRequests(const ctlStatus::GroupPtr& group) {
    std::string name, control;
    int16_t block = 0;
    SplitTabKey(SelectedKey(), name, block);
    ProfibusBlockFlags blockClass = pbfNoneBlock;
    if (!tabs().GetTabBlockType(name, control, blockClass) || blockClass != pbfFunctionAIBlock || block < 1) return;
    for (const auto& path : ctlSimuCh::SimulationElements(block)) AddRead(group, path);
}

}  // namespace QDV730DTM
