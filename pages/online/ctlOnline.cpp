/*
 * Builds the top-level online page out of a status bar, three nested tab pages, a tab strip, a
 * headline and a help button, and owns the cyclic reads for all of them. The status bar's add and
 * remove events are wired to this page's two handlers. On add, each path in kCyclicReads joins the
 * bar's transfer group and the kDerived paths are marked dynamic. On remove, only that mark is
 * cleared. Tab clicks, InitControls and ShowControl's tab selection all end in the shared
 * tab-strip handling.
 */
#include "pages/online/ctlOnline.h"

#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/Navigation.h"
#include "pages/common/StatusRequests.h"
#include "pages/common/TabStrips.h"
#include "pages/common/ctlStatus.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

namespace {

// Read at every cycle, whatever tab is shown. The service code is never read from the device.
constexpr const char* kCyclicReads[] = {
    "PHYS/DIAGNOSIS",
    "PHYS/DIAGNOSIS_EXTENSION",
    "PHYS/FACTORY_RESET",
    "PHYS/MANU/ACCESS_RIGHTS",
    "PHYS/WRITE_LOCKING",
    "TRANS/1/FlowCori/MANU/_converter_status",
    "TRANS/1/FlowCori/MANU/_resets",
    "TRANS/1/FlowCori/ZERO_POINT_ADJUST",
};
// Shown by the pages, derived from the reads above rather than read themselves.
constexpr const char* kDerived[] = {
    "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",
    "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus",
    "~/ZERO_POINT_ADJUST",
};

}  // namespace

// The layout is built once, in a function-local static, and every page instance shares that
// reference.
const PageLayout& ctlOnline::Layout() {
    using namespace layout;
    // The nested pages are numbered in this order: ctlStatus, ctlProtect, ctlReset, ctlCalib.
    static const PageLayout layout{
        {9225, 7470},
        {
            nestedPage("ctlStatus", kStatusBar, {.caption = "ctlStatus", .props = {{"cyclicrefresh", true}}}),
            helpPane(kTopHelpPane, false),
            nestedPage("ctlProtect", kTabPage, {.caption = "ctlProtect"}),
            nestedPage("ctlReset", kTabPage, {.caption = "ctlReset"}),
            nestedPage("ctlCalib", kTabPage, {.caption = "ctlCalib"}),
            button("HelpButton", "", kHelpButton),
            headline("ctlHeadline1", kHeadline, {.caption = "ctlHeadline1", .props = {{"title", ""}}}),
            tabStrip(kTabStrip, "ctlCalib|ctlReset|ctlProtect", {.caption = "TabStrip"}),
            paramSite(kTopParamSite),
        }};
    return layout;
}

ctlOnline::ctlOnline() : NavigationPage("ctlOnline", Layout(), kHostNestedFirst, NavForm::TopLevel) {
    // The status bar raises these two events around each cyclic group, and the lambdas forward
    // them to this page's handlers.
    WireStatusRequests(*get<ctlStatus>("ctlStatus"),
                       {.cycle = [this](const auto& group) { ctlStatus_OnAddCycleRequests(group); },
                        .remove = [this](const auto& group) { ctlStatus_OnRemoveRequests(group); }});
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
}

void ctlOnline::InitControls() {
    NavigationPage::InitControls();
    // Runs after the base setup, so the tab strip is handled with its controls already in place,
    // just as a click on it is.
    DesignTabStrip_Click(*this);
}

void ctlOnline::ctlStatus_OnAddCycleRequests(const std::shared_ptr<PXKRT02::ITransferGroup>& group) {
    Trace("ctlStatus_OnAddCycleRequests", "");
    auto context = GetDTMContext();
    // Without a context or a group, nothing is added and the derived paths are not marked dynamic
    // either.
    if (!context || !group) return;
    auto parameters = context->Parameters();
    for (const char* path : kCyclicReads) group->AddDataExchangeRequest(parameters->Item(path), false);
    // Marked only after every cyclic read has been added, so the derived values are flagged
    // dynamic exactly when their sources are read each cycle.
    MarkDerivedDynamic(*this, kDerived, true);
}

void ctlOnline::ctlStatus_OnRemoveRequests(const std::shared_ptr<PXKRT02::ITransferGroup>&) {
    Trace("ctlStatus_OnRemoveRequests", "");
    // Only the dynamic mark is undone here; nothing is taken out of the group.
    MarkDerivedDynamic(*this, kDerived, false);
}

bool ctlOnline::ShowControl(const std::string& controlPfad, const std::string&) {
    std::string path = controlPfad;
    // A path that does not belong to this class is refused before any tab is touched.
    if (!NavIsOwnPfad(GetDTMContext(), className(), path)) return false;
    if (NavPfadHead(path) == "TabStrip") {
        try {
            auto strip = get<ui::TabStrip>("TabStrip");
            // For example, a path headed "TabStrip" whose second part is "2" selects strip item 2.
            // A non-numeric second part makes stoi throw, and the catch below swallows it.
            strip->setSelectedItem(strip->item(static_cast<int16_t>(std::stoi(NavPfadSecond(path)))));
        } catch (...) {
            // a path naming no tab selects none
        }
    }
    ui::ControlPtr found;
    // The generic search then shows the control the path names; the control it finds is not used
    // here.
    return NavShowControl(path, controls(), found);
}

}  // namespace QDV730DTM
