#include "pages/offline/ctlIOp.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {


// The block pages start before the page's own steps, so the first tab click can re-target one;
// the host's window stays as it is on release.
constexpr PageTraits kTraits{.host = true, .nestedFirst = true, .hideOnRelease = false};
constexpr int32_t kDispTabStripUpdate = 0x60030011;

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

ctlIOp::ctlIOp()
    : BlockStripPage("ctlIOp", ctlIOpLayout(), kTraits, variant(), kDispTabStripUpdate, NavForm::Nested) {
    move(0, 0, kCtlIOpDesignSize.width, kCtlIOpDesignSize.height);
}

}  // namespace QDV730DTM
