#include "pages/offline/ctlIOp.h"

#include "pages/offline/Layouts.h"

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

ctlIOp::ctlIOp() : BlockStripPage("ctlIOp", ctlIOpLayout(), kTraits, NavForm::Nested, variant()) {
    move(0, 0, kCtlIOpDesignSize.width, kCtlIOpDesignSize.height);
}

const com::MemberTable* ctlIOp::members() const {
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(TabStripUpdateMember(0x60030011));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
