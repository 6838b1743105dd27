/*
 * Hosts a block tab strip on a navigation page. Every lifecycle override calls the base page first
 * and then passes the event on to the strip. The constructor creates the strip and connects its
 * click event, and connects the status bar's request events when the layout has a "ctlStatus". On
 * top-level pages ShowControl selects a tab before the control is shown. members() extends the
 * base dispatch table with TabStrip_Update under the id the page supplies.
 */
#include "pages/common/BlockStripPage.h"

#include <map>

#include "pages/common/Navigation.h"
#include "pages/common/StatusRequests.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

BlockStripPage::BlockStripPage(std::string className, const PageLayout& layout, PageTraits traits,
                               BlockTabVariant variant, int32_t tabStripUpdateId, NavForm form)
    : NavigationPage(std::move(className), layout, traits, form), tabStripUpdateId_(tabStripUpdateId) {
    // Wiring runs in the constructor body, so the base page's controls already exist when find
    // looks for the status bar.
    wire(std::move(variant));
}

void BlockStripPage::wire(BlockTabVariant variant) {
    tabs_ = std::make_unique<BlockTabStrip>(*this, std::move(variant));
    tabs_->strip().Click.connect([this] { tabs_->TabStrip_Click(); });
    auto status = std::dynamic_pointer_cast<ctlStatus>(find("ctlStatus", std::nullopt));
    // A layout without a status bar still gets its strip but no request handlers.
    if (!status) return;
    // The handlers call the virtual methods, so overrides in a derived page receive the status
    // bar's events.
    WireStatusRequests(*status, {[this](const ctlStatus::GroupPtr& g) { AddDiagnoseRequests(g); },
                                 [this](const ctlStatus::GroupPtr& g) { AddCycleRequests(g); },
                                 [this](const ctlStatus::GroupPtr& g) { RemoveRequests(g); }});
}

BlockStripPage::~BlockStripPage() = default;

std::string BlockStripPage::SelectedKey() const {
    const ui::TabPtr selected = tabs_->strip().selectedItem();
    return selected ? selected->key() : std::string();
}

void BlockStripPage::InitControls() {
    NavigationPage::InitControls();
    // After the base init, re-targets the block page to the tab that is selected at start.
    tabs_->TabStrip_Click();
}

void BlockStripPage::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    tabs_->TabStrip_Captions();
}

void BlockStripPage::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    NavigationPage::ParameterChangedCtl(element);
    tabs_->ParameterChanged(element);
}

void BlockStripPage::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    tabs_->ParameterSetChanged();
}

void BlockStripPage::AddDiagnoseRequests(const ctlStatus::GroupPtr& group) { AddRead(group, "PHYS/DIAGNOSIS"); }

void BlockStripPage::AddRead(const ctlStatus::GroupPtr& group, const std::string& path) const {
    group->AddDataExchangeRequest(GetDTMContext()->Parameters()->Item(path), false);
}

bool BlockStripPage::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    // Pages that are not top-level skip the tab selection.
    if (form() != NavForm::TopLevel) return NavigationPage::ShowControl(controlPfad, ctlName);
    std::string rest = controlPfad;
    // rest is passed by reference: what it holds afterwards chooses the tab and builds the path
    // that is shown.
    if (!NavIsOwnPfad(GetDTMContext(), className(), rest)) return false;
    NavSelectTab(tabs_->strip(), rest);
    // An empty remainder shows the page itself under its class name.
    return NavigationPage::ShowControl(rest.empty() ? className() : className() + "." + rest, ctlName);
}

const com::MemberTable* BlockStripPage::members() const {
    // One table per dispatch id of TabStrip_Update.
    using M = com::Members<BlockStripPage>;
    // The static map is shared by all instances and keyed by dispatch id. Pages with ids 5 and 7
    // get separate tables, while a second page with id 5 reuses the first table, built from the
    // base members as they were at that time.
    static std::map<int32_t, std::unique_ptr<com::MemberTable>> tables;
    auto& table = tables[tabStripUpdateId_];
    if (!table) {
        std::vector<com::Member> m = NavigationPage::members()->all();
        m.push_back(
            M::method("TabStrip_Update", tabStripUpdateId_, [](BlockStripPage& p, std::vector<com::Variant>& args) {
                // A call without arguments updates the strip with an empty string.
                p.TabStrip_Update(args.empty() ? std::string() : args[0].toString());
            }));
        table = std::make_unique<com::MemberTable>(std::move(m));
    }
    return table.get();
}

}  // namespace QDV730DTM
