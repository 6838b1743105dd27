#include "pages/offline/ctlIOp.h"

#include "pages/common/TabStrips.h"
#include "pages/offline/Layouts.h"
#include "platform/com/Dispatch.h"

namespace QDV730DTM {

namespace {


// The block pages start before the page's own steps, so the first tab click can re-target one;
// the host's window stays as it is on release.
constexpr PageTraits kTraits{.host = true, .nestedFirst = true, .hideOnRelease = false};

BlockTabVariant variant() {
    BlockTabVariant v;
    v.captionKey = CaptionKey::TabKey;
    v.channel = BlockTabStrip::ChannelFromNestedPage();
    // A key may only drive the two block pages, for a function block.
    v.allowed = {{"ctlIOpFuncAI", 1, 8}, {"ctlIOpFuncTOT", 1, 8}};
    v.traceBuildCaption = true;
    return v;
}

}  // namespace

ctlIOp::ctlIOp() : NavigationPage("ctlIOp", ctlIOpLayout(), kTraits, NavForm::Nested) {
    move(0, 0, kCtlIOpDesignSize.width, kCtlIOpDesignSize.height);
    tabs_ = std::make_unique<BlockTabStrip>(*this, variant());
    tabs_->strip().Click.connect([this] { tabs_->TabStrip_Click(); });
}

ctlIOp::~ctlIOp() = default;

void ctlIOp::TabStrip_Update(const std::string& strTabs) {
    tabs_->TabStrip_Update(strTabs);
}

void ctlIOp::InitControls() {
    NavigationPage::InitControls();
    tabs_->TabStrip_Click();
}

void ctlIOp::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    tabs_->TabStrip_Captions();
}

void ctlIOp::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    NavigationPage::ParameterChangedCtl(element);
    tabs_->ParameterChanged(element);
}

void ctlIOp::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    tabs_->ParameterSetChanged();
}

const com::MemberTable* ctlIOp::members() const {
    using M = com::Members<ctlIOp>;
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(M::method("TabStrip_Update", 0x60030011, [](ctlIOp& p, std::vector<com::Variant>& args) {
            p.TabStrip_Update(args.empty() ? std::string() : args[0].toString());
        }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
