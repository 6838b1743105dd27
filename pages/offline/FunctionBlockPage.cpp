/*
 * Shared base of the function block pages: it wires the design strip's clicks, trims parameter
 * labels after each language change, and adds ChannelParameterName to the scripting member table.
 * The block kind given at construction is the only thing that varies the built paths.
 */
#include "pages/offline/FunctionBlockPage.h"

#include "core/LangTexts.h"
#include "pages/common/TabStrips.h"
#include "platform/com/Dispatch.h"

namespace QDV730DTM {

namespace {
constexpr int32_t kArgumentNotOptional = 449;
}  // namespace

FunctionBlockPage::FunctionBlockPage(std::string className, const PageLayout& layout, std::string kind)
    : NavigationPage(std::move(className), layout, kBlockPage, NavForm::Nested), kind_(std::move(kind)) {
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
}

std::string FunctionBlockPage::ChannelParameterName(int16_t idx) const {
    // For kind_ "AI" and idx 3 this gives "FUNC/3/AI/CHANNEL".
    return "FUNC/" + std::to_string(idx) + "/" + kind_ + "/CHANNEL";
}

void FunctionBlockPage::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    // Trimming follows the base call so it works on the labels that call has just set.
    TrimParamLabelTexts(controls());
}

const com::MemberTable* FunctionBlockPage::members() const {
    using M = com::Members<FunctionBlockPage>;
    // Built once from the base table plus one method; being a function-local static, it is shared
    // by every subclass instance.
    static const com::MemberTable table([base = NavigationPage::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(
            M::method("ChannelParameterName", 0x68030001, [](FunctionBlockPage& p, std::vector<com::Variant>& args) {
                // A script call without arguments raises kArgumentNotOptional with the page's
                // class name instead of reading args[0].
                if (args.empty()) throw com::Error(kArgumentNotOptional, p.className());
                return p.ChannelParameterName(args[0].toInteger());
            }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
