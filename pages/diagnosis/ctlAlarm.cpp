/*
 * Builds the alarm host page: a block tab strip whose selected tab re-targets the nested alarm
 * page of one block. It also tells the status bar's cycle which alarm items of that block to keep
 * read. The constructor gives BlockStripPage the stored layout, the traits, a tab variant built
 * around this page and the tab strip update dispatch id. AddCycleRequests takes the block number
 * from the selected tab key, looks up the block's kind and adds one read per alarm element under
 * that block's path. RemoveRequests only writes a trace.
 */
#include "pages/diagnosis/ctlAlarm.h"

#include "core/Trace.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

constexpr PageTraits kTraits{.host = true, .nestedFirst = true};
constexpr int32_t kDispTabStripUpdate = 0x60030017;

// The alarm records and limits of a block, in the order the cycle reads them.
constexpr const char* kAlarmElements[] = {"ALARM_SUM/", "LO_ALM/",   "LO_LO_ALM/", "HI_ALM/",  "HI_HI_ALM/",
                                          "LO_LIM",     "LO_LO_LIM", "HI_LIM",     "HI_HI_LIM"};

// The lambdas capture the page by raw pointer and call it each time they run, so the returned
// variant must only be used while that page exists.
BlockTabVariant variant(const ctlAlarm* page) {
    BlockTabVariant v;
    v.captionKey = CaptionKey::TabKey;
    // The channel used to caption a tab is looked up from the block's kind.
    // keepMarkerWithoutChannel keeps the tab text's marker when no channel is found.
    v.channel = BlockTabStrip::ChannelByBlockKind();
    v.keepMarkerWithoutChannel = true;
    // A key may only drive the alarm page, for a function block.
    v.allowed = {{"ctlAlarmAI", 1, 8}};
    v.statusBar = "ctlStatus";
    v.traceUpdate = true;
    // Runs for every updated control and only traces the tab name with the block number appended,
    // for example "ctlAlarmAI" and 3 give "ctlAlarmAI3".
    v.updateExtras = [page](const ui::ControlPtr&, const std::string& name, int16_t block) {
        WriteTrace("ctlAlarm-UpdateControl", name + std::to_string(block), page->GetDTMContext());
    };
    v.onGetTabs = [page](int16_t selector) {
        // A selector of 0 is traced as the profile ident number, and any other value as the
        // manufacturer's.
        WriteTrace("ctlAlarm-GetTabs", selector != 0 ? "identvalue = 1 (Manufacturer)" : "identvalue = 0 (Profil)",
                   page->GetDTMContext());
    };
    return v;
}

}  // namespace

const PageLayout& ctlAlarmLayout() {
    using namespace layout;
    static const PageLayout layout{
        {9360, 8700},
        {
            button("HelpButton", "", {7440, 7890, 1815, 375}),
            ownControl("ctlStatus", "ctlStatus", {0, 8325, 9360, 375}, {{"cyclicrefresh", true}}),
            helpPane({120, 7890, 375, 375}),
            // No block index stored: the block page starts on block 1.
            ownControl("ctlAlarmAI", "ctlAlarmAI", {240, 1440, 8895, 6240}),
            ownControl("ctlHeadline", "ctlHeadline1", {0, 0, 9360, 975}, {{"title", ""}}),
            // Replaced by the run-time tab list when the page starts.
            tabStrip({120, 1080, 9135, 6720}, "ctlAlarmAI1"),
            paramSite(),
        }};
    return layout;
}

ctlAlarm::ctlAlarm() : BlockStripPage("ctlAlarm", ctlAlarmLayout(), kTraits, variant(this), kDispTabStripUpdate) {}

// Example: the selected key splits into a name and block 4. If BlockKind reports "TOT", each of
// the nine elements is appended to GetPathFunctionBlockTOT(4), giving for instance that path +
// "HI_LIM".
void ctlAlarm::AddCycleRequests(const ctlStatus::GroupPtr& group) {
    std::string name;
    int16_t block = 0;
    SplitTabKey(SelectedKey(), name, block);
    const std::string kind = BlockKind(GetDTMContext(), block);
    // A block whose kind is unknown gets no reads at all, and nothing is traced.
    if (kind.empty()) return;
    Trace("ctlStatus_OnAddCycleRequests", "InitialValue = " + kind);
    // Any kind other than "AI" takes the totalizer path. The elements are appended as they stand,
    // so the path must end in "/".
    const std::string path = kind == "AI" ? GetPathFunctionBlockAI(block) : GetPathFunctionBlockTOT(block);
    for (const char* element : kAlarmElements) AddRead(group, path + element);
}

// Removes nothing itself. The reads that AddCycleRequests added are not undone here.
void ctlAlarm::RemoveRequests(const ctlStatus::GroupPtr&) { Trace("ctlStatus_OnRemoveRequests", ""); }

}  // namespace QDV730DTM
