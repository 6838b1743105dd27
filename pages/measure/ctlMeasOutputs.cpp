#include "pages/measure/ctlMeasOutputs.h"

#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/StatusRequests.h"
#include "pages/common/TabStrips.h"
#include "pages/measure/MarkerText.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

namespace {

// The block pages start before the page's own steps, so the first tab click can re-target one;
// the window stays as it is on release.
constexpr PageTraits kTraits{.host = true, .nestedFirst = true, .hideOnRelease = false};

constexpr const char* kOverview = "ctlMeasOutOView";

// The CHANNEL element of a block tab: the path the tab's page names, for the tab's block.
std::shared_ptr<clsDataElement> channelOf(const BlockTabStrip& tabs, const std::string& name, int16_t block) {
    auto control = tabs.page().find(name, std::nullopt);
    auto context = tabs.page().GetDTMContext();
    if (!control || !context) return nullptr;
    try {
        const std::string pattern = com::getProperty(control, "ChannelParameterName").toString();
        return std::dynamic_pointer_cast<clsDataElement>(
            context->Parameters()->Find(ReplaceMarker(pattern, std::to_string(block))));
    } catch (const com::Error&) {
        return nullptr;  // the overview names no channel
    }
}

BlockTabVariant variant() {
    BlockTabVariant v;
    v.captionKey = CaptionKey::TabKey;
    v.channel = channelOf;
    // A key may only drive the overview or one of the two block pages for a function block.
    v.allowed = {{kOverview, 0, 0}, {"ctlMeasOutAI", 1, 8}, {"ctlMeasOutTOT", 1, 8}};
    v.statusBar = "ctlStatus";
    return v;
}

}  // namespace

const PageLayout& ctlMeasOutputsLayout() {
    using namespace layout;
    // The nested pages are numbered in this order: ctlMeasOutOView, ctlMeasOutAI, ctlMeasOutTOT,
    // ctlStatus. The stored tabs are replaced by the run-time tab list.
    static const PageLayout layout{
        {9225, 7470},
        {
            named("QDV730DTM.ctlMeasOutOView", "ctlMeasOutOView", "", kTabPage),
            named("QDV730DTM.ctlMeasOutAI", "ctlMeasOutAI", "", kTabPage),
            named("QDV730DTM.ctlMeasOutTOT", "ctlMeasOutTOT", "", kTabPage),
            named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
            button("HelpButton", "", kHelpButton),
            named("QDV730DTM.ctlHeadline", "ctlHeadline", "", kHeadline, {{"title", ""}}),
            helpPane(kTopHelpPane),
            named("ui.TabStrip", "TabStrip", "", kTabStrip, {{"tabs", "ctlMeasOutOView|ctlMeasOutAI1|ctlMeasOutTOT1"}}),
            paramSite(kTopParamSite),
        }};
    return layout;
}

ctlMeasOutputs::ctlMeasOutputs()
    : BlockStripPage("ctlMeasOutputs", ctlMeasOutputsLayout(), kTraits, variant(), 0x6003001C) {}

void ctlMeasOutputs::AddCycleRequests(const ctlStatus::GroupPtr& group) {
    AddStatusReads(*this, group, CycleList(SelectedKey()));
}

void ctlMeasOutputs::RemoveRequests(const ctlStatus::GroupPtr&) {
    WriteTrace(className() + "-ctlStatus_OnRemoveRequests", "", GetDTMContext());
}

std::vector<std::string> ctlMeasOutputs::CycleList(const std::string& tabKey) const {
    std::string name;
    int16_t n = 0;
    SplitTabKey(tabKey, name, n);
    std::vector<std::string> paths;
    if (name == kOverview) {
        // The overview reads all eight blocks, whatever the selector shows.
        for (int16_t b = 1; b <= 8; ++b) {
            if (b == 4 || b == 8) {
                paths.push_back(GetPathFunctionBlockTOT(b) + "TOTAL/");
            } else {
                paths.push_back(GetPathFunctionBlockAI(b) + "OUT/");
                paths.push_back(GetPathFunctionBlockAI(b) + "SIMULATE/");
            }
        }
        return paths;
    }
    auto context = GetDTMContext();
    auto kindElement =
        context ? std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find("~/BLOCK/" + std::to_string(n)))
                : nullptr;
    if (!kindElement) return paths;
    const com::Variant& kind = kindElement->InitialValue();
    const std::string k = kind.isString() ? kind.asString() : std::string();
    if (k == "TOT") {
        for (const char* p : {"TOTAL/", "CHANNEL", "UNIT_TOT"}) paths.push_back(GetPathFunctionBlockTOT(n) + p);
    } else if (k == "AI") {
        for (const char* p : {"OUT/", "OUT_SCALE/", "CHANNEL", "SIMULATE/", "MODE_BLK/"})
            paths.push_back(GetPathFunctionBlockAI(n) + p);
    }
    return paths;
}

}  // namespace QDV730DTM
