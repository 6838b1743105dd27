/*
 * Turns dictionary keys into the texts and captions shown by the DTM's pages. GetLangText reads
 * the "keys" section and expands "$(key)" references through ReplaceTextVariables before it
 * inserts the caller's arguments, so the arguments are never expanded. SetLangCaptions builds one
 * key for each control that takes a caption, and one for each tab, and writes a caption only when
 * captionText finds a text for it. GetValueText searches a bar-separated value list. The locale
 * helpers split and build locale ids from multiples of 1024 and 65536.
 */
#include "core/LangTexts.h"

#include <limits>

#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/ui/TabStrip.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

namespace {

// The next search starts after the inserted text, so a replacement that contains the searched text
// is not replaced again and the loop ends.
void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// Only these kinds get a plain caption; a tab strip is captioned tab by tab in SetLangCaptions.
bool takesCaption(ui::ControlKind kind) {
    switch (kind) {
        case ui::ControlKind::Frame:
        case ui::ControlKind::CommandButton:
        case ui::ControlKind::Label:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
        case ui::ControlKind::Menu:
            return true;
        default:
            return false;
    }
}

// The expanded text of key, or nothing when the dictionary has none.
std::optional<std::string> captionText(const PXKRT02::IDTMContextPtr& context,
                                       const std::shared_ptr<PXKRT02::ILanguageDictionary>& dictionary,
                                       const std::shared_ptr<PXKRT02::IDictionarySection>& section,
                                       const std::string& key) {
    // An empty variant means the key has no text, and the caller then keeps the designed caption.
    const com::Variant t = dictionary->GetValue(com::Variant(section), key, "text");
    if (t.isEmpty()) return std::nullopt;
    return ReplaceTextVariables(t.toString(), context, section);
}

}  // namespace

std::string GetLangText(const PXKRT02::IDTMContextPtr& context, const std::string& key, const LangArg& p1,
                        const LangArg& p2, const LangArg& p3) {
    // With no context or no dictionary, the key itself serves as the text, the same result as a
    // missing entry.
    const auto dictionary = context ? context->Dictionary() : nullptr;
    if (!dictionary) return key;
    const com::Variant value = dictionary->GetValue(com::Variant("keys"), key, "text");
    if (value.isEmpty()) return key;
    // References first: the arguments come from outside (device answers, frame documents, what the
    // user typed) and are inserted as they stand.
    std::string text = ReplaceTextVariables(value.toString(), context, dictionary->GetSection("keys"));
    // In this order, so a "%2" brought in by p1 is replaced as well.
    if (p1) replaceAll(text, "%1", p1->toString());
    if (p2) replaceAll(text, "%2", p2->toString());
    if (p3) replaceAll(text, "%3", p3->toString());
    return text;
}

std::string ReplaceTextVariables(const std::string& text, const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::IDictionarySection>& section) {
    // Nearly every text has no variable: no dictionary asked for it.
    if (text.find("$(") == std::string::npos) return text;
    // Reached only when a reference is present, so texts without one never query the context.
    const auto dictionary = context ? context->Dictionary() : nullptr;
    if (!dictionary || !section) return text;
    return ReplaceTextVariables(text, section.get());
}

// Works on a copy. pos always moves past the closing ")" first, so a missing key stays in the text
// and the scan goes on after it. For a found key, pos moves to the end of the inserted text, so
// the inserted text is never scanned. Example: "a $(x) b" with x = "1" gives p = 2 and q = 5,
// becomes "a 1 b", and resumes at pos 3.
std::string ReplaceTextVariables(std::string_view text, const PXKRT02::IDictionarySection* section) {
    std::string s(text);
    if (!section) return s;
    size_t pos = 0;
    std::string key;
    for (;;) {
        const size_t p = s.find("$(", pos);
        if (p == std::string::npos) return s;
        const size_t q = s.find(')', p + 2);
        if (q == std::string::npos) return s;
        key.assign(s, p + 2, q - p - 2);
        pos = q + 1;
        // A key without a "text" attribute is treated like a missing key.
        if (const auto value = PXKRT02::EntryAttribute(section->Entry(key), "text")) {
            const std::string_view inserted = *value;
            s.replace(p, q + 1 - p, inserted);
            pos = p + inserted.size();
        }
    }
}

void SetLangCaptions(const PXKRT02::IDTMContextPtr& context, const std::string& prefix,
                     const std::vector<ui::ControlPtr>& container) {
    const auto dictionary = context ? context->Dictionary() : nullptr;
    if (!dictionary) return;
    const auto section = dictionary->GetSection("keys");
    for (const auto& control : container) {
        // A control that cannot be read or captioned keeps its caption; the others go on.
        try {
            if (!control) continue;
            const bool isTabStrip = control->kind() == ui::ControlKind::TabStrip;
            if (!isTabStrip && !takesCaption(control->kind())) continue;
            // Example: prefix "frm_", name "cmdOk" and index 2 give the key "frm_cmdOk_2"; a tab
            // strip adds ".1", ".2" and so on for its tabs.
            std::string key = prefix + control->name();
            if (const auto index = control->index()) key += "_" + std::to_string(*index);
            // A tab's key always ends in its number; only a plain caption needs a name or index.
            if (!isTabStrip) {
                if (key.size() <= prefix.size()) continue;
                if (auto text = captionText(context, dictionary, section, key)) control->setCaption(std::move(*text));
                continue;
            }
            const auto strip = std::dynamic_pointer_cast<ui::TabStrip>(control);
            if (!strip) continue;
            // Tabs are numbered from 1 up to count, and each tab is looked up separately, so a
            // missing text affects only its own tab.
            for (int16_t n = 1; n <= strip->count(); ++n)
                if (auto text = captionText(context, dictionary, section, key + "." + std::to_string(n)))
                    strip->item(n)->setCaption(std::move(*text));
        } catch (const com::Error&) {
        }
    }
}

std::string GetValueText(const std::string& list, const com::Variant& value) {
    // An empty list or a value that is not numeric yields "" at once.
    if (list.empty() || !com::isNumeric(value)) return "";
    // A value beyond 32 bits can name no entry of a value list.
    const double d = value.toDouble();
    // Only values within half a unit of the 32-bit range go on to toLong. NaN fails this test
    // because every comparison with it is false.
    if (!(d > std::numeric_limits<int32_t>::min() - 0.5 && d < std::numeric_limits<int32_t>::max() + 0.5)) return "";
    const int32_t n = value.toLong();
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find('|', start);
        // Example: list "0:Off|1:On" and value 1. The first entry "0:Off" has number 0, which does
        // not match; start moves to 6, the entry "1:On" matches, and "On" is returned. The first
        // matching entry wins.
        const std::string entry = list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t colon = entry.find(':');
        if (colon != std::string::npos) {
            try {
                if (com::Variant(entry.substr(0, colon)).toLong() == n) return entry.substr(colon + 1);
            } catch (const com::Error&) {
                // An entry whose number does not convert is skipped.
            }
        }
        // The last entry has no "|" after it, so the scan ends there.
        if (bar == std::string::npos) return "";
        start = bar + 1;
    }
}

// Keeps the low ten bits, for example 2055 % 1024 = 7.
int16_t PrimaryLangId(int32_t lcid) { return static_cast<int16_t>(lcid % 1024); }

int32_t MakeLCID(int16_t primary, int16_t sub, int16_t sort) {
    // Example: MakeLCID(7, 1, 0) = 1 * 1024 + 7 = 1031.
    return static_cast<int32_t>(sub) * 1024 + primary + static_cast<int32_t>(sort) * 65536;
}

void TrimParamLabelTexts(const std::vector<ui::ControlPtr>& controls) {
    for (const auto& control : controls) {
        const auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(control);
        if (!field) continue;
        // The cut keeps everything before "(", including a trailing blank: "Speed (rpm)" becomes
        // "Speed ".
        const size_t open = field->LabelText().find('(');
        if (open != std::string::npos) field->setLabelText(field->LabelText().substr(0, open));
    }
}

}  // namespace QDV730DTM
