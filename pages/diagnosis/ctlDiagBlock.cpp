/*
 * Shows the identification items of one block in a nested view. Every field tag begins with
 * "%blk", which is filled from blockPrefix_ through the link template. The prefix is a persisted
 * property ("BlockPrefix", default "PHYS") and is also exposed, together with UpdateControl,
 * through a late-bound member table. UpdateControl sets the frame caption and, for the known block
 * classes, marks the block's CHANNEL item valid or invalid and notifies the parameter set so bound
 * controls refresh.
 */
#include "pages/diagnosis/ctlDiagBlock.h"

#include "pages/common/LayoutRows.h"
#include "pages/common/clsParamLink.h"
#include "platform/com/Dispatch.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Used as the reset value, as the default when reading and as the default when writing, and it
// matches the member initialiser in the header.
constexpr const char* kDefaultPrefix = "PHYS";

}  // namespace

const PageLayout& ctlDiagBlockLayout() {
    using namespace layout;
    const Props shown{controlType(PXKCTL01::ctEdit), kLabelTwoFifths};
    // Only the channel row uses this; every other identification row is shown unlocked.
    const Props locked{controlType(PXKCTL01::ctEdit), kLabelTwoFifths, kLocked};
    // "%blk" is the block's path, BlockPrefix.
    static const PageLayout layout{
        {8895, 6240},
        {
            frame("frmDiagBlock", "", {120, 120, 8655, 4380}),
            field(15, "frmDiagBlock", {120, 360, 8415, 315}, "%blk/BLK_OBJ/Block_Object", shown),
            field(0, "frmDiagBlock", {120, 750, 8415, 315}, "%blk/BLK_OBJ/Parent_Class", shown),
            field(1, "frmDiagBlock", {120, 1140, 8415, 315}, "%blk/BLK_OBJ/Class", shown),
            field(2, "frmDiagBlock", {120, 1530, 8415, 315}, "%blk/BLK_OBJ/DD_Reference", shown),
            field(3, "frmDiagBlock", {120, 1920, 8415, 315}, "%blk/BLK_OBJ/DD_Revision", shown),
            field(4, "frmDiagBlock", {120, 2310, 8415, 315}, "%blk/BLK_OBJ/Profile", shown),
            field(5, "frmDiagBlock", {120, 2700, 8415, 315}, "%blk/BLK_OBJ/Profile_Revision", shown),
            field(6, "frmDiagBlock", {120, 3090, 8415, 315}, "%blk/ST_REV", shown),
            field(7, "frmDiagBlock", {120, 3480, 8415, 315}, "%blk/MODE_BLK/Actual", shown),
            namedField("ctlChannelParameter", -1, "frmDiagBlock", {120, 3870, 8415, 315}, "%blk/CHANNEL", locked),
            helpPane({120, 4680, 375, 375}),
            paramSite(),
        }};
    return layout;
}

ctlDiagBlock::ctlDiagBlock() : NavigationPage("ctlDiagBlock", ctlDiagBlockLayout(), kBlockPage, NavForm::Nested) {}

std::shared_ptr<clsParamLink> ctlDiagBlock::NewLinkTemplate() {
    auto link = NavigationPage::NewLinkTemplate();
    // The prefix is read when each link is made, so a new BlockPrefix affects only links created
    // after it is set.
    link->Prefix = blockPrefix_;
    return link;
}

void ctlDiagBlock::UpdateControl(const std::string& newCaption, ProfibusBlockFlags newBlockClass) {
    // The caption is set before the class is checked, so it changes even for a class that the
    // switch rejects.
    get<ui::Control>("frmDiagBlock")->setCaption(newCaption);
    bool valid = false;
    switch (newBlockClass) {
        case pbfPhysicalBlock:
        case pbfTransducerBlock:
            valid = false;
            break;
        case pbfFunctionAIBlock:
        case pbfFunctionTOTBlock:
            valid = true;
            break;
        default:
            // pbfNoneBlock and any unlisted class stop here, leaving the channel's validity as it
            // was.
            return;
    }
    auto context = GetDTMContext();
    if (!context) return;
    auto parameters = context->Parameters();
    // The prefix has no final "/", so one is inserted. With the default "PHYS" this looks up
    // "PHYS/CHANNEL". A missing item, or one that is not a clsDataElement, ends the call silently.
    auto channel = std::dynamic_pointer_cast<clsDataElement>(parameters->Find(blockPrefix_ + "/CHANNEL"));
    if (!channel) return;
    channel->Validity(valid);
    // Notifying after setting validity lets the bound channel field show the new state.
    parameters->NotifyChanged(channel, "");
}

void ctlDiagBlock::onInitProperties() {
    NavigationPage::onInitProperties();
    // A fresh instance starts on the physical block, whatever prefix was set before.
    blockPrefix_ = kDefaultPrefix;
}

void ctlDiagBlock::onReadProperties(const com::PropertyBag& bag) {
    NavigationPage::onReadProperties(bag);
    // A bag without the property yields "PHYS".
    blockPrefix_ = bag.ReadProperty("BlockPrefix", com::Variant(kDefaultPrefix)).toString();
}

void ctlDiagBlock::onWriteProperties(com::PropertyBag& bag) {
    NavigationPage::onWriteProperties(bag);
    bag.WriteProperty("BlockPrefix", com::Variant(blockPrefix_), com::Variant(kDefaultPrefix));
}

// The table is a function-local static, built once and shared by every instance. It copies all
// base members and then appends the two added here.
const com::MemberTable* ctlDiagBlock::members() const {
    using M = com::Members<ctlDiagBlock>;
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(M::property(
            "BlockPrefix", 0x40030003, [](ctlDiagBlock& p) { return com::Variant(p.BlockPrefix()); },
            [](ctlDiagBlock& p, const com::Variant& v) { p.BlockPrefix(v.toString()); }));
        m.push_back(M::method("UpdateControl", 0x60030019, [](ctlDiagBlock& p, std::vector<com::Variant>& a) {
            // Missing arguments fall back to an empty caption and pbfNoneBlock. For example, a
            // call with only a caption sets the frame caption and changes no validity.
            p.UpdateControl(a.size() > 0 ? a[0].toString() : std::string(),
                            static_cast<ProfibusBlockFlags>(a.size() > 1 ? a[1].toLong() : pbfNoneBlock));
            return com::Variant();
        }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
