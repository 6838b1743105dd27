#include "pages/common/ctlNoMoreWindows.h"

#include "dtm/ClassTable.h"
#include "pages/common/LayoutRows.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

constexpr PageTraits kTraits{.host = true, .onlineLink = false, .helpPane = false};

}  // namespace

const PageLayout& ctlNoMoreWindows::Layout() {
    using namespace layout;
    static const PageLayout layout{
        {5190, 990},
        {
            picture("Picture1", "", {240, 120, 855, 735}),
            control("ui.TextBox", "txtwarning", "", {1200, 120, 3855, 735}, {.props = {{"text", "Text1"}}}),
            // Unlike the other pages' sites, this one is stored visible.
            control("PXKCTL01.ctlParamSite", "ctlParamSite1", "", {}),
        }};
    return layout;
}

ctlNoMoreWindows::ctlNoMoreWindows() : PageBase("ctlNoMoreWindows", Layout(), kTraits) {}

void ctlNoMoreWindows::InitLanguageDependedControls(int32_t languageId) {
    Trace("InitLanguageDependedControls", "");
    callSite(PXKCTL01::ctlParamSite::kDispSetLanguage, {com::Variant(languageId)});
    try {
        get<ui::PictureBox>("Picture1")->loadPictureFile("\\Resources\\mw.ico");
    } catch (const com::Error& e) {
        // A missing icon leaves the picture empty; the warning still shows.
        Trace("InitLanguageDependedControls", e.description());
    }
    // The dictionary text as it stands: no arguments, no references expanded.
    com::Variant text;
    if (auto dict = GetDTMContext()->Dictionary())
        text = dict->GetValue(com::Variant("keys"), "txt_warning_max_two_controls", "text");
    get<ui::TextBox>("txtwarning")->setText(text.isEmpty() || text.isNull() ? "" : text.toString());
}

}  // namespace QDV730DTM
