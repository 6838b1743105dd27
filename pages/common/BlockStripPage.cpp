#include "pages/common/BlockStripPage.h"

#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

BlockStripPage::BlockStripPage(std::string className, std::span<const ui::LayoutRow> layout, PageTraits traits,
                               NavForm form, BlockTabVariant variant)
    : NavigationPage(std::move(className), layout, traits, form) {
    tabs_ = std::make_unique<BlockTabStrip>(*this, std::move(variant));
    tabs_->strip().Click.connect([this] { tabs_->TabStrip_Click(); });
}

BlockStripPage::~BlockStripPage() = default;

void BlockStripPage::TabStrip_Update(const std::string& strTabs) {
    tabs_->TabStrip_Update(strTabs);
}

void BlockStripPage::InitControls() {
    NavigationPage::InitControls();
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

com::Member BlockStripPage::TabStripUpdateMember(int32_t dispid) {
    return com::Members<BlockStripPage>::method("TabStrip_Update", dispid,
                                                [](BlockStripPage& p, std::vector<com::Variant>& args) {
                                                    p.TabStrip_Update(args.empty() ? std::string() : args[0].toString());
                                                });
}

}  // namespace QDV730DTM
