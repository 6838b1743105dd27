/*
 * A selector value passes through updateFromSelector into GetTabs. TabStrip_Update filters the
 * comma list GetTabs returns through ControlOf and matches it against the strip's tabs, then
 * TabStrip_Captions re-captions every tab. TabStrip_Click shows the chosen control, and
 * UpdateControl starts it again for the tab's block, with the status bar's requests removed before
 * and added after. Captions take their "%d" text from the variant's CHANNEL lookup, and
 * ParameterChanged re-captions only the tabs whose lookup returns the changed element.
 * BlockTabStrip holds only the page reference, the variant and the strip name; everything else
 * lives in the strip's tabs and the page.
 */
#include "pages/common/TabStrips.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "dtm/DTMMain.h"
#include "pages/common/PageBase.h"
#include "pages/common/ctlStatus.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Each char goes through unsigned char so that bytes above 127 reach tolower as valid non-negative
// values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Find, not Item, is used here, so a path the data set lacks gives nullptr.
std::shared_ptr<clsDataElement> findElement(const BlockTabStrip& tabs, const std::string& path) {
    auto context = tabs.page().GetDTMContext();
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find(path));
}

// Block 3 of kind "AI" gives "FUNC/3/AI/CHANNEL".
std::string blockPath(int16_t block, const std::string& kind) {
    return "FUNC/" + std::to_string(block) + "/" + kind + "/CHANNEL";
}

// The search resumes after the inserted text, so a replacement that contains what is never
// expanded again.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

}  // namespace

// --- Design-time strip ----------------------------------------------------------------------

void DesignTabStrip_Click(PageBase& page, bool trace, const std::string& stripName) {
    if (trace) WriteTrace(page.className() + "-TabStrip_Click", "", page.GetDTMContext());
    // A missing strip or no selection leaves every control's visibility as it was.
    auto strip = page.get<ui::TabStrip>(stripName);
    const ui::TabPtr selected = strip ? strip->selectedItem() : nullptr;
    if (!selected) return;
    for (const auto& tab : strip->tabs())
        if (auto control = page.find(tab->key(), std::nullopt)) control->setVisible(tab == selected);
}

// Only one character is taken as the block: "ctlX12" gives ("ctlX1", 2).
void SplitTabKey(const std::string& key, std::string& name, int16_t& block) {
    const int32_t p = FindLastLike(key, "#", 0);
    // p is used as a 1-based position: the character at p-1 is the block digit and the p-1
    // characters before it are the name.
    if (p < 1) {
        name = key;
        block = 0;
        return;
    }
    name = key.substr(0, static_cast<size_t>(p - 1));
    block = static_cast<int16_t>(key[static_cast<size_t>(p - 1)] - '0');
}

// --- Block strip ----------------------------------------------------------------------------

BlockTabStrip::BlockTabStrip(PageBase& page, BlockTabVariant variant, std::string stripName)
    : page_(page), variant_(std::move(variant)), stripName_(std::move(stripName)) {}

// The strip is looked up by name on each call and dereferenced without a check, so the page must
// hold a TabStrip named stripName_.
ui::TabStrip& BlockTabStrip::strip() const { return *page_.get<ui::TabStrip>(stripName_); }

void BlockTabStrip::trace(const std::string& procedure, const std::string& message) const {
    WriteTrace(page_.className() + "-" + procedure, message, page_.GetDTMContext());
}

std::string BlockKind(const PXKRT02::IDTMContextPtr& context, int16_t block) {
    if (!context) return {};
    auto item =
        std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find("~/BLOCK/" + std::to_string(block)));
    // Only a string initial value counts; a non-string value or a missing item gives "".
    if (!item || !item->InitialValue().isString()) return {};
    const std::string kind = item->InitialValue().asString();
    return kind == "AI" || kind == "TOT" ? kind : std::string();
}

// The name is ignored: the path comes from the kind "~/BLOCK/<n>" holds, and a block of any other
// kind has no channel.
ChannelLookup BlockTabStrip::ChannelByBlockKind() {
    return [](const BlockTabStrip& tabs, const std::string&, int16_t block) -> std::shared_ptr<clsDataElement> {
        const std::string kind = BlockKind(tabs.page().GetDTMContext(), block);
        return kind.empty() ? nullptr : findElement(tabs, blockPath(block, kind));
    };
}

// Every block is treated as an analog input, whatever its kind and whichever control the key
// names.
ChannelLookup BlockTabStrip::ChannelOfAnalogInput() {
    return [](const BlockTabStrip& tabs, const std::string&, int16_t block) {
        return findElement(tabs, blockPath(block, "AI"));
    };
}

// A name that matches neither control gives no channel; the block kind is never read.
ChannelLookup BlockTabStrip::ChannelByPageClass(std::string aiControl, std::string totControl) {
    return [ai = std::move(aiControl), tot = std::move(totControl)](const BlockTabStrip& tabs, const std::string& name,
                                                                    int16_t block) -> std::shared_ptr<clsDataElement> {
        if (name == ai) return findElement(tabs, blockPath(block, "AI"));
        if (name == tot) return findElement(tabs, blockPath(block, "TOT"));
        return nullptr;
    };
}

ChannelLookup BlockTabStrip::ChannelFromNestedPage() {
    return [](const BlockTabStrip& tabs, const std::string& name, int16_t block) -> std::shared_ptr<clsDataElement> {
        try {
            auto control = tabs.page().find(name, std::nullopt);
            if (!control) return nullptr;
            std::vector<com::Variant> args{com::Variant(block)};
            // The nested page's answer is used as a parameter path. A COM error from the call, or
            // from the lookup, falls into the catch below.
            const com::Variant path = com::invoke(control, "ChannelParameterName", args);
            auto context = tabs.page().GetDTMContext();
            if (!context) return nullptr;
            return std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(path.toString()));
        } catch (const com::Error&) {
            return nullptr;  // the caption then shows no channel
        }
    };
}

// The hook runs before the dictionary is checked, so it sees every selector even when no list can
// be read.
std::string BlockTabStrip::GetTabs(int16_t selector) const {
    if (variant_.onGetTabs) variant_.onGetTabs(selector);
    auto context = page_.GetDTMContext();
    auto dict = context ? context->Dictionary() : nullptr;
    if (!dict) return {};
    // For a page of class ctlAlarm, a selector of 0 reads "ctlAlarm_TabStrip_Profil" and any other
    // value reads "ctlAlarm_TabStrip_Manu".
    const std::string key = page_.className() + (selector != 0 ? "_TabStrip_Manu" : "_TabStrip_Profil");
    const com::Variant text = dict->GetValue(com::Variant("keys"), key, "text");
    // A missing or non-string entry gives "", which TabStrip_Update treats as no list.
    return text.isString() ? text.asString() : std::string();
}

// With allowed {{"ctlAlarmAI", 1, 8}}, "ctlAlarmAI3" gives "ctlAlarmAI" with block 3.
// "ctlAlarmAI9" and a key with no digit (block 0) are refused.
std::string BlockTabStrip::ControlOf(const std::string& key, int16_t* block) const {
    std::string name;
    int16_t n = 0;
    SplitTabKey(key, name, n);
    // In ByBlockType mode the digit-less name is mapped to the page control whose name occurs in
    // it, and that control name is what the allowed list is checked against.
    if (variant_.controls == ControlLookup::ByBlockType) {
        ProfibusBlockFlags type = pbfNoneBlock;
        std::string control;
        if (!GetTabBlockType(name, control, type)) return {};
        name = control;
    }
    // block is written before the allowed check, so a refused key can still report its digit.
    if (block) *block = n;
    for (const auto& a : variant_.allowed)
        if (a.name == name && n >= a.minBlock && n <= a.maxBlock) return name;
    return {};
}

void BlockTabStrip::TabStrip_Update(const std::string& strTabs) {
    if (variant_.traceUpdate) trace("TabStrip_Update", "");
    ui::TabStrip& tabs = strip();

    // Only keys that drive one of the page's own controls for a valid block are taken.
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (const auto& key : Split(strTabs, ',')) {
        // Refused and duplicate keys are both traced, whether or not traceUpdate is set.
        if (ControlOf(key).empty() || !seen.insert(key).second) {
            trace("TabStrip_Update", "tab key skipped: " + key);
            continue;
        }
        keys.push_back(key);
    }

    // A missing list keeps the tabs the strip has.
    if (!keys.empty()) {
        const auto n = static_cast<int16_t>(keys.size());
        // Tabs are removed from the highest index down, so the indices of the tabs that stay never
        // shift during the loop.
        if (n < tabs.count()) {
            const ui::TabPtr remembered = tabs.selectedItem();
            for (int16_t i = tabs.count(); i > n; --i) tabs.remove(i);
            // The selection is put back only when the remembered tab still reports a positive
            // index and removal moved the selection away from it.
            if (remembered && remembered->index() > 0 && tabs.selectedItem() != remembered)
                tabs.setSelectedItem(remembered);
        }
        // Kept tabs take the keys of the new list; keys are freed first so that no two tabs
        // ever hold one key while they are renamed.
        const int16_t kept = tabs.count();
        // Example: tabs [A, B] and keys [B, A]. Setting tab 1 to B directly would give two tabs
        // the key B, so both keys are cleared first and then assigned.
        std::vector<int16_t> renamed;
        for (int16_t i = 1; i <= kept; ++i)
            if (tabs.item(i)->key() != keys[static_cast<size_t>(i - 1)]) {
                tabs.item(i)->setKey("");
                renamed.push_back(i);
            }
        for (int16_t i : renamed) {
            const std::string& key = keys[static_cast<size_t>(i - 1)];
            tabs.item(i)->setCaption(key);
            tabs.item(i)->setKey(key);
        }
        // Tabs beyond the kept ones are appended in list order; their key-as-caption is replaced
        // right after by TabStrip_Captions.
        for (int16_t i = static_cast<int16_t>(kept + 1); i <= n; ++i) {
            const std::string& key = keys[static_cast<size_t>(i - 1)];
            tabs.add(key)->setCaption(key);
        }
    }
    // Captions are rebuilt even when the list was empty, so a language change still reaches the
    // kept tabs.
    TabStrip_Captions();
}

void BlockTabStrip::TabStrip_Captions() {
    auto context = page_.GetDTMContext();
    auto dict = context ? context->Dictionary() : nullptr;
    auto section = dict ? dict->GetSection("keys") : nullptr;
    // With no dictionary or no "keys" section, every caption becomes "".
    for (const auto& tab : strip().tabs()) tab->setCaption(TabStrip_BuildCaption(section, tab->key()));
}

std::string BlockTabStrip::TabStrip_BuildCaption(const std::shared_ptr<PXKRT02::IDictionarySection>& section,
                                                 const std::string& key) const {
    if (variant_.traceBuildCaption) trace("TabStrip_BuildCaption", "");
    auto context = page_.GetDTMContext();
    auto dict = context ? context->Dictionary() : nullptr;
    if (!dict || !section) return {};
    // For a page of class ctlIdent and the key "ctlAlarmAI2", PageAndTabKey looks up
    // "ctlIdent_ctlAlarmAI2"; TabKey looks up "ctlAlarmAI2".
    const std::string captionKey = variant_.captionKey == CaptionKey::TabKey ? key : page_.className() + "_" + key;
    const com::Variant value = dict->GetValue(com::Variant(com::ObjectPtr(section)), captionKey, "text");
    if (!value.isString()) return {};
    std::string text = ReplaceTextVariables(value.asString(), context, section);

    std::string name;
    int16_t block = 0;
    // The key is split again here because the lookup needs the name and the block digit, not the
    // whole key.
    SplitTabKey(key, name, block);
    std::shared_ptr<clsDataElement> channel;
    if (variant_.channel) {
        try {
            channel = variant_.channel(*this, name, block);
        } catch (const com::Error&) {
            channel = nullptr;
        }
    }
    // Without a channel and without keepMarkerWithoutChannel, "%d" is replaced by "" below.
    if (!channel && variant_.keepMarkerWithoutChannel) return text;
    std::string channelText;
    if (channel) {
        try {
            // The channel's current value is used as an index into its own value list; with value
            // 2, "Channel %d" becomes "Channel " followed by list entry 2.
            channelText = channel->GetStrValueFromIdxList(channel->TransientValue().toLong());
        } catch (const com::Error&) {
            channelText.clear();  // a value that is no number has no list text
        }
    }
    replaceAll(text, "%d", channelText);
    return text;
}

// Controls are tried in page order and the first hit wins, so a control whose name occurs inside a
// longer control's name can take keys meant for the longer one.
bool BlockTabStrip::GetTabBlockType(const std::string& key, std::string& name, ProfibusBlockFlags& blockType) const {
    const std::string k = lower(key);
    for (const auto& c : page_.controls()) {
        if (c->name().empty()) continue;
        // Unnamed controls are skipped because an empty name would be found at position 0 of any
        // key.
        const size_t pos = k.find(lower(c->name()));
        if (pos == std::string::npos) continue;
        name = c->name();
        // Lowering keeps the length, so pos from the lowered key also indexes the original key;
        // the rest after the name is compared with its case kept.
        const std::string rest = key.substr(pos + c->name().size());
        // For the control "ctlBlock", the key "ctlBlockAI" gives the rest "AI" and so
        // pbfFunctionAIBlock; any rest other than the four gives pbfNoneBlock.
        blockType = rest == "PB"    ? pbfPhysicalBlock
                    : rest == "TB"  ? pbfTransducerBlock
                    : rest == "AI"  ? pbfFunctionAIBlock
                    : rest == "TOT" ? pbfFunctionTOTBlock
                                    : pbfNoneBlock;
        return true;
    }
    name.clear();
    return false;
}

// The control is touched only when its visibility really changes.
void BlockTabStrip::SetControlVisible(const std::string& name, bool visible) {
    if (auto c = page_.find(name, std::nullopt); c && c->visible() != visible) c->setVisible(visible);
}

void BlockTabStrip::TabStrip_Click() {
    trace("TabStrip_Click", "");
    ui::TabStrip& tabs = strip();
    const ui::TabPtr selected = tabs.selectedItem();
    if (!selected) return;
    // A copy of the tab list is iterated, so changes the re-targeted control makes to the strip do
    // not disturb the loop.
    for (const auto& tab : std::vector<ui::TabPtr>(tabs.tabs())) {
        int16_t block = 0;
        const std::string name = ControlOf(tab->key(), &block);
        if (name.empty()) continue;  // refused when the list was taken; a stored key may still be odd
        // Visibility is a prefix test against the selected key. Tabs "ctlAlarmAI1" and
        // "ctlAlarmAI2" drive the same control, so it stays shown for either of them.
        SetControlVisible(name, selected->key().rfind(name, 0) == 0);
        // Only the selected tab re-targets its control; the other tabs only set visibility.
        if (tab->key() == selected->key()) UpdateControl(name, block);
    }
}

// The control is only taken from the page, not made visible here; TabStrip_Click does that.
void BlockTabStrip::UpdateControl(const std::string& name, int16_t block) {
    auto control = page_.find(name, std::nullopt);
    if (!control) return;
    auto status = variant_.statusBar.empty() ? nullptr : page_.find(variant_.statusBar, std::nullopt);
    std::vector<com::Variant> none;
    // Requests are removed before the control is released, so the status cycle never reads through
    // a page that is being restarted.
    if (status) com::invoke(status, ctlStatus::kDispRemoveRequests, none);

    // Only a control that answers as an IDtmActiveXControl is released and started again; any
    // other control gets only the updateExtras hook.
    auto blockPage = com::query<FDT::IDtmActiveXControl>(control);
    if (blockPage) {
        blockPage->PrepareToRelease();
        try {
            com::putProperty(control, "BlockIndex", com::Variant(block));
        } catch (const com::Error&) {
            // a page without a block index shows its one block
        }
        if (variant_.beforeInit) variant_.beforeInit(control, name, block);
        // With invokeId "X", the name "ctlAlarmAI" and block 3, the control is started as
        // "X.ctlAlarmAI3$".
        blockPage->Init(page_.invokeId() + "." + name + std::to_string(block) + "$", page_.functionCall(), page_.dtm());
    } else if (!variant_.ignoreUpdateErrors) {
        trace("UpdateControl", "not a page: " + name);
    }
    // This hook runs whether or not the control was a block page.
    if (variant_.updateExtras) variant_.updateExtras(control, name, block);

    if (status) com::invoke(status, ctlStatus::kDispAddRequests, none);
}

void BlockTabStrip::updateFromSelector(const com::Variant& selector) {
    int16_t value = 0;
    try {
        // An empty selector counts as 0 and reads the profile list.
        value = selector.isEmpty() ? 0 : selector.toInteger();
    } catch (const com::Error&) {
        value = 1;  // anything but a plain 0 selects the device's own list
    }
    TabStrip_Update(GetTabs(value));
}

// Without a context nothing is rebuilt; with one, the selector element is read and dereferenced
// without a check.
void BlockTabStrip::ParameterSetChanged() {
    auto context = page_.GetDTMContext();
    if (!context) return;
    updateFromSelector(context->Parameters()->Item("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue());
}

void BlockTabStrip::ParameterChanged(const std::shared_ptr<clsDataElement>& element) {
    if (!element) return;
    // A selector change rebuilds the whole list, which also re-captions every tab.
    if (element->Name() == "PHYS/IDENT_NUMBER_SELECTOR") {
        updateFromSelector(element->TransientValue());
        return;
    }
    // Every lookup gives a block's CHANNEL element: any other element re-captions no tab, and
    // asking each tab's lookup for every value a cycle reads costs more than the refresh itself.
    if (!variant_.channel || !element->Name().ends_with("/CHANNEL")) return;
    // Re-captioned by key: the tab whose block's CHANNEL this is, wherever it stands.
    std::shared_ptr<PXKRT02::IDictionarySection> section;
    for (const auto& tab : strip().tabs()) {
        std::string name;
        int16_t block = 0;
        SplitTabKey(tab->key(), name, block);
        // Keys without a block digit have no CHANNEL to compare, so they are skipped.
        if (block < 1) continue;
        std::shared_ptr<clsDataElement> channel;
        try {
            channel = variant_.channel(*this, name, block);
        } catch (const com::Error&) {
            continue;
        }
        // The match is by object identity, not by name, so each tab's lookup must return the same
        // element instance the data set hands out.
        if (channel != element) continue;
        // The "keys" section is fetched once, at the first matching tab, and reused for the rest.
        if (!section) {
            auto dict = page_.GetDTMContext()->Dictionary();
            section = dict ? dict->GetSection("keys") : nullptr;
        }
        tab->setCaption(TabStrip_BuildCaption(section, tab->key()));
    }
}

}  // namespace QDV730DTM
