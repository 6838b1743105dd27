#include "datamodel/TextBinding.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "datamodel/PendingTexts.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDiagnosis = "PHYS/DIAGNOSIS";
constexpr const char* kDiagnosisMask = "PHYS/DIAGNOSIS_MASK";

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Runs one binding step; a failing step is skipped, the next ones still run.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

bool isDiagnosis(const clsDataElement& e) { return e.Name() == kDiagnosis || e.Name() == kDiagnosisMask; }

// The diagnosis list keeps only the texts of the bits the mask selects.
void reduceDiagnosisList(const PXKRT02::IParameters& parameters) {
    auto diagnosis = std::dynamic_pointer_cast<clsDataElement>(parameters.Find(kDiagnosis));
    auto mask = std::dynamic_pointer_cast<clsDataElement>(parameters.Find(kDiagnosisMask));
    if (!diagnosis || !mask || diagnosis->ValueList().empty() || mask->ValueList().empty()) return;
    diagnosis->ValueList(BitValueToValueList(mask->TransientValue(), *diagnosis));
}

// The entry of key in the sections of t, the manufacturer's first.
xml::Node entryOf(const PendingTexts& t, const std::string& key) {
    xml::Node entry = t.manufacturer ? t.manufacturer->Entry(key) : xml::Node();
    if (!entry && t.profile) entry = t.profile->Entry(key);
    return entry;
}

// The texts of one element from its entry in t. A missing label, description or help raises
// (after the texts before it are set); parameters, when given, for the diagnosis list.
void translate(clsDataElement& e, const PendingTexts& t, const PXKRT02::IParameters* parameters) {
    const std::string key = LookupKey(e);
    const xml::Node entry = entryOf(t, key);
    if (!entry) return;

    enum Text { kLabel, kDescription, kHelp, kValueLists, kValueList, kIconList, kCmdErrList, kTexts };
    static constexpr std::string_view kNames[kTexts] = {"label",     "description", "help",      "valueLists",
                                                        "valueList", "iconList",    "cmdErrList"};
    // One walk over the entry's attributes; the first of a name counts.
    std::optional<std::string_view> found[kTexts];
    PXKRT02::EntryAttributes(entry, kNames, found);
    auto expanded = [&](Text which) -> std::optional<std::string> {
        if (!found[which]) return std::nullopt;
        return ReplaceTextVariables(*found[which], t.keys.get());
    };
    auto required = [&](Text which) {
        auto text = expanded(which);
        if (!text)
            throw com::Error(com::err::InvalidUseOfNull, "SetLanguageTexts",
                             "Entry " + key + " has no " + std::string(kNames[which]));
        return std::move(*text);
    };
    e.Label(required(kLabel));
    e.Description(required(kDescription));
    e.Help(required(kHelp));

    step([&] {
        if (auto v = expanded(kValueLists)) e.ValueLists(com::Variant(std::move(*v)));
    });
    step([&] {
        if (auto v = expanded(kValueList)) e.ValueList(std::move(*v));
    });
    step([&] {
        if (e.ValueList().empty()) return;
        e.ReplaceValueListEntries();
        if (parameters && isDiagnosis(e)) reduceDiagnosisList(*parameters);
    });
    step([&] {
        if (auto v = expanded(kIconList)) e.IconList(std::move(*v));
    });
    step([&] {
        if (auto v = expanded(kCmdErrList)) e.CmdErrList(std::move(*v));
        if (e.CmdErrList().empty()) e.CmdErrList(t.errCodes);
    });
}

// Every entry of the section has what translate requires.
bool complete(const std::shared_ptr<PXKRT02::IDictionarySection>& section) {
    static constexpr std::string_view kRequired[] = {"label", "description", "help"};
    return !section || section->EveryEntryHas(kRequired);
}

}  // namespace

std::string LookupKey(const clsDataElement& element) {
    std::string key = element.Name();
    if (element.BlockType() != pbfPhysicalBlock) {
        // Any int16 fits between the two slashes.
        char number[8] = {'/'};
        char* end = std::to_chars(number + 1, number + sizeof number - 1, element.BlockNumber()).ptr;
        *end++ = '/';
        replaceAll(key, std::string_view(number, end - number), "/i/");
    }
    return key;
}

void BindTexts(clsDataElement& element, const PendingTexts& texts, size_t place) {
    if (element.TakeTranslation(texts.texts, place)) return;
    auto before = element.SharedDescription();
    try {
        translate(element, texts, nullptr);
    } catch (const std::exception&) {
        // Not met: the switch found every entry complete. What was set stays, unshared.
        return;
    }
    element.RememberTranslation(std::move(before), texts.texts, place);
}

std::optional<std::string> PendingDescription(const clsDataElement& element) {
    const PendingTexts* t = element.PendingSwitches().get();
    if (!t) return std::nullopt;
    // Each switch sets the description its entry has (every entry has one, or the element would
    // not wait), so the newest switch with an entry decides.
    const std::string key = LookupKey(element);
    for (uint32_t n = 0; t && n < PendingTexts::kMaxDepth; t = t->before.get(), ++n)
        if (const xml::Node entry = entryOf(*t, key))
            return ReplaceTextVariables(PXKRT02::EntryAttribute(entry, "description").value_or(""), t->keys.get());
    return std::nullopt;
}

void SetLanguageTexts(const PXKRT02::IDTMContextPtr& context) {
    auto dictionary = context->Dictionary();
    if (!dictionary) throw com::Error(com::err::ObjectVariableNotSet, "SetLanguageTexts");
    auto parameters = context->Parameters();

    auto* made = new PendingTexts;
    const PendingTextsPtr switchTexts(made);
    made->profile = dictionary->GetSection("parameters");
    made->manufacturer = dictionary->GetSection("parameters_manu_spec");
    made->keys = dictionary->GetSection("keys");
    const com::Variant errorCodes = dictionary->GetValue(com::Variant("keys"), "errorCodes", "text");
    made->errCodes = errorCodes.isEmpty() ? std::string() : errorCodes.toString();
    made->texts = TextSource{{made->profile, made->manufacturer, made->keys}};

    // With every entry complete no element can fail, so each takes its texts when it needs them.
    const bool later = complete(made->profile) && complete(made->manufacturer);
    // This switch after what an element still waits for: one record per distinct wait.
    std::vector<std::pair<const PendingTexts*, PendingTextsPtr>> afterWaits;
    auto recordFor = [&](const PendingTextsPtr& waiting) -> const PendingTextsPtr& {
        if (!waiting) return switchTexts;
        for (const auto& [w, record] : afterWaits)
            if (w == waiting.get()) return record;
        auto* r = new PendingTexts;
        r->texts = made->texts;
        r->profile = made->profile;
        r->manufacturer = made->manufacturer;
        r->keys = made->keys;
        r->errCodes = made->errCodes;
        r->before = waiting;
        r->depth = waiting->depth + 1;
        return afterWaits.emplace_back(waiting.get(), PendingTextsPtr(r)).second;
    };

    size_t place = 0;  // among the model's elements, as the shared descriptions count them
    for (const auto& p : parameters->Elements()) {
        auto* e = AsDataElement(p.get());
        if (!e) continue;
        const size_t at = place++;
        if (isDiagnosis(*e)) {
            // Its list follows the mask's value as it is now.
            e->BindPendingTexts();
            translate(*e, *switchTexts, parameters.get());
            continue;
        }
        if (later) {
            const PendingTextsPtr& waiting = e->PendingSwitches();
            if (waiting && (waiting->depth >= PendingTexts::kMaxDepth || e->PendingPlace() != at))
                e->BindPendingTexts();
            e->DeferTexts(recordFor(e->PendingSwitches()), at);
            continue;
        }
        if (e->TakeTranslation(switchTexts->texts, at)) continue;
        auto before = e->SharedDescription();
        translate(*e, *switchTexts, parameters.get());
        e->RememberTranslation(std::move(before), switchTexts->texts, at);
    }
}

}  // namespace QDV730DTM
