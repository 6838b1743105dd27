#include "pages/offline/ctlIOp.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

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

const PageLayout& ctlIOp::Layout() {
    using namespace layout;
    // The block tabs are rebuilt at start; the stored ones only name the two block pages.
    static const PageLayout layout{
        {9390, 5760},
        {
            nestedPage("ctlIOpFuncAI", {120, 480, 9015, 5055}, {.tab = 3, .props = {{"BlockIndex", int16_t(1)}}}),
            nestedPage("ctlIOpFuncTOT", {120, 480, 9015, 5055}, {.tab = 2, .props = {{"BlockIndex", int16_t(1)}}}),
            helpPane({7920, 5160, 1095, 615}),
            tabStrip({0, 120, 9255, 5535}, "ctlIOpFuncAI1|ctlIOpFuncTOT1", {.tab = 1}),
            paramSite(),
        }};
    return layout;
}

// The block pages start before the page's own steps, so the first tab click can re-target one.
ctlIOp::ctlIOp()
    : BlockStripPage("ctlIOp", Layout(), kBlockHostPage, variant(), kDispTabStripUpdate, NavForm::Nested) {}

}  // namespace QDV730DTM
