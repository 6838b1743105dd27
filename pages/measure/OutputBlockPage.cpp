#include "pages/measure/OutputBlockPage.h"

#include "pages/measure/MarkerText.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

OutputBlockPage::OutputBlockPage(std::string className, const PageLayout& layout, std::string kind,
                                 const PageTraits& traits)
    : NavigationPage(std::move(className), layout, traits, NavForm::Nested), kind_(std::move(kind)) {}

std::string OutputBlockPage::ChannelParameterName() const { return "FUNC/%d/" + kind_ + "/CHANNEL"; }

void OutputBlockPage::InitLanguageDependedControls(int32_t languageId) {
    // The captions come from the dictionary first, so "%d" is always this block's number.
    NavigationPage::InitLanguageDependedControls(languageId);
    const std::string block = std::to_string(BlockIndex());
    for (const auto& control : controls()) {
        if (!std::dynamic_pointer_cast<ui::Frame>(control)) continue;
        control->setCaption(ReplaceMarker(control->caption(), block));
    }
}

const com::MemberTable* OutputBlockPage::members() const {
    using M = com::Members<OutputBlockPage>;
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(M::property("ChannelParameterName", 0x68030001,
                                [](OutputBlockPage& p) { return p.ChannelParameterName(); }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
