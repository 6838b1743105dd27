#include "pages/diagnosis/ctlDiagBlock.h"

#include "pages/common/clsParamLink.h"
#include "pages/diagnosis/Layouts.h"
#include "platform/com/Dispatch.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true};
constexpr const char* kDefaultPrefix = "PHYS";

}  // namespace

ctlDiagBlock::ctlDiagBlock() : NavigationPage("ctlDiagBlock", ctlDiagBlockLayout(), kTraits, NavForm::Nested) {
    move(0, 0, kCtlDiagBlockDesign.width, kCtlDiagBlockDesign.height);
}

std::shared_ptr<clsParamLink> ctlDiagBlock::NewLinkTemplate() {
    auto link = NavigationPage::NewLinkTemplate();
    link->Prefix = blockPrefix_;
    return link;
}

void ctlDiagBlock::UpdateControl(const std::string& newCaption, ProfibusBlockFlags newBlockClass) {
    get<ui::Control>("frmDiagBlock")->setCaption(newCaption);
    bool valid = false;
    switch (newBlockClass) {
        case pbfPhysicalBlock:
        case pbfTransducerBlock: valid = false; break;
        case pbfFunctionAIBlock:
        case pbfFunctionTOTBlock: valid = true; break;
        default: return;
    }
    auto context = GetDTMContext();
    if (!context) return;
    auto parameters = context->Parameters();
    auto channel = std::dynamic_pointer_cast<clsDataElement>(parameters->Find(blockPrefix_ + "/CHANNEL"));
    if (!channel) return;
    channel->Validity(valid);
    parameters->NotifyChanged(channel, "");
}

void ctlDiagBlock::onInitProperties() {
    NavigationPage::onInitProperties();
    blockPrefix_ = kDefaultPrefix;
}

void ctlDiagBlock::onReadProperties(const com::PropertyBag& bag) {
    NavigationPage::onReadProperties(bag);
    blockPrefix_ = bag.ReadProperty("BlockPrefix", com::Variant(kDefaultPrefix)).toString();
}

void ctlDiagBlock::onWriteProperties(com::PropertyBag& bag) {
    NavigationPage::onWriteProperties(bag);
    bag.WriteProperty("BlockPrefix", com::Variant(blockPrefix_), com::Variant(kDefaultPrefix));
}

const com::MemberTable* ctlDiagBlock::members() const {
    using M = com::Members<ctlDiagBlock>;
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(M::property(
            "BlockPrefix", 0x40030003, [](ctlDiagBlock& p) { return com::Variant(p.BlockPrefix()); },
            [](ctlDiagBlock& p, const com::Variant& v) { p.BlockPrefix(v.toString()); }));
        m.push_back(M::method("UpdateControl", 0x60030019, [](ctlDiagBlock& p, std::vector<com::Variant>& a) {
            p.UpdateControl(a.size() > 0 ? a[0].toString() : std::string(),
                            static_cast<ProfibusBlockFlags>(a.size() > 1 ? a[1].toLong() : pbfNoneBlock));
            return com::Variant();
        }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
