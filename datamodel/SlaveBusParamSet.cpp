#include "datamodel/SlaveBusParamSet.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Conversions.h"
#include "core/Trace.h"
#include "datamodel/ChannelList.h"
#include "datamodel/ModelAssembly.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IProfibusChannelParameter.h"

namespace QDV730DTM {

namespace {

// Layout of the hex text: the header (up to the parameter data's end) is 56 digits, the
// configuration's length field the next 4, the configuration follows.
constexpr size_t kHeaderDigits = 56;
constexpr size_t kConfigLengthDigits = 4;
constexpr size_t kIdentNumberByte = 22;
constexpr std::string_view kProfileIdentNumber = "9742";
constexpr std::string_view kManufacturerIdentNumber = "E801";
constexpr std::string_view kIdentNumberSelector = "PHYS/IDENT_NUMBER_SELECTOR";
constexpr int kPositions = 8;
constexpr std::string_view kSelectCaseError = "Select Case Error !!! ";

std::shared_ptr<clsDataElement> item(const PXKRT02::IParameters& parameters, const std::string& name) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(parameters.Item(name));
    if (!e) throw com::Error(com::err::ObjectRequired, "SlaveBusParamSet");
    return e;
}

std::shared_ptr<clsDataElement> selectorItem(const PXKRT02::IParameters& parameters, int position) {
    // The rules ask for the selectors by the hundred in one document: their names are made once.
    static const std::array<std::string, kPositions> names = [] {
        std::array<std::string, kPositions> n;
        for (int i = 1; i <= kPositions; ++i) n[i - 1] = kSlaveBusParamSetFB + std::to_string(i);
        return n;
    }();
    return item(parameters, names.at(static_cast<size_t>(position - 1)));
}

std::array<com::Variant, kPositions> selectorValues(const PXKRT02::IParameters& parameters) {
    std::array<com::Variant, kPositions> values;
    for (int i = 1; i <= kPositions; ++i) values[i - 1] = selectorItem(parameters, i)->TransientValue();
    return values;
}

void announce(PXKRT02::IParameters& parameters, const std::shared_ptr<clsDataElement>& e) {
    parameters.NotifyChanged(e, "");
}

// Position 1 .. 8 of a selector item's name, 0 for any other name.
int selectorPosition(const std::string& name) {
    const std::string_view prefix = kSlaveBusParamSetFB;
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char c = name.back();
    return c >= '1' && c <= '8' ? c - '0' : 0;
}

const SlaveModule* moduleOf(const com::Variant& selector) {
    if (!com::isNumeric(selector)) return nullptr;
    const double s = selector.toDouble();
    for (const auto& m : kSlaveModules)
        if (m.selector == s) return &m;
    return nullptr;
}

// The value of each hex digit, -1 for a character that is none.
constexpr std::array<int8_t, 256> kHexDigits = [] {
    std::array<int8_t, 256> digits{};
    digits.fill(-1);
    for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) digits[c] = static_cast<int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) digits[c] = static_cast<int8_t>(c - 'a' + 10);
    return digits;
}();

// The hex number of count (up to 7) digits at offset; -1 where the text is too short or not hex.
inline int32_t hexDigitsAt(const std::string& text, size_t offset, size_t count) {
    if (offset + count > text.size()) return -1;
    int32_t n = 0;
    for (size_t i = offset; i < offset + count; ++i) {
        const int d = kHexDigits[static_cast<unsigned char>(text[i])];
        if (d < 0) return -1;
        n = n * 16 + d;
    }
    return n;
}

[[noreturn]] void notHex() { throw com::Error(com::err::TypeMismatch, "SlaveBusParamSet"); }

// The same, where a text too short or not hex is a conversion error.
int32_t hexNumber(const std::string& text, size_t offset, size_t count) {
    const int32_t n = hexDigitsAt(text, offset, count);
    if (n < 0) notHex();
    return n;
}

std::string hex4(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(n));
    return buf;
}

int32_t configurationLength(const std::string& whole) { return hexNumber(whole, kHeaderDigits, kConfigLengthDigits); }

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The configuration's digits as its length field gives them, cut at the text's end.
std::string configurationOf(const std::string& whole) {
    const int32_t digits = 2 * configurationLength(whole) - static_cast<int32_t>(kConfigLengthDigits);
    const size_t start = kHeaderDigits + kConfigLengthDigits;
    return digits > 0 && start < whole.size() ? upper(whole.substr(start, static_cast<size_t>(digits))) : std::string();
}

// The blocks of the whole text behind the configuration.
std::string tailOf(const std::string& whole) {
    const size_t from = kHeaderDigits + 2 * static_cast<size_t>(configurationLength(whole));
    return from < whole.size() ? whole.substr(from) : std::string();
}

// The whole text with cfg as its configuration, its length field set to it.
std::string withConfiguration(const std::string& whole, const std::string& cfg) {
    return whole.substr(0, std::min(whole.size(), kHeaderDigits)) + hex4(static_cast<int32_t>(cfg.size() / 2 + 2)) +
           cfg + tailOf(whole);
}

// The whole text with its byte count in its first four digits.
std::string withTotalLength(const std::string& whole) {
    return hex4(static_cast<int32_t>(whole.size() / 2)) + (whole.size() > 4 ? whole.substr(4) : std::string());
}

// The selector of the module at pos of cfg; 0 when none fits. next: where the next module
// starts. continuationFailed: a known first byte with an unknown rest.
int32_t matchModule(const std::string& cfg, size_t pos, size_t& next, bool& continuationFailed) {
    struct Continuation {
        const char* first;
        size_t step;  // digits the module takes
        std::array<std::pair<const char*, int32_t>, 3> rest;
    };
    static constexpr Continuation kContinued[] = {
        {"C2", 10, {{{"80848583", 10}, {"80848585", 11}, {"81848587", 12}}}},
        {"42", 8, {{{"848181", 8}, {"848581", 9}, {"840805", 4}}}},
        {"82", 8, {{{"808582", 13}, {"808584", 14}, {"818586", 15}}}},
    };
    // Asked of every module whenever the set changes: the digits are looked at where they stand.
    const std::string_view h = pos < cfg.size() ? std::string_view(cfg).substr(pos, 2) : std::string_view();
    continuationFailed = false;
    next = pos;
    if (h == "00" || h == "94" || h == "14") {
        next = pos + 2;
        return h == "00" ? 1 : h == "94" ? 2 : 3;
    }
    if (h == "41") {
        next = pos + 6;
        return 5;
    }
    if (h == "C1") {
        next = pos + 8;
        return cfg.compare(std::min(pos + 2, cfg.size()), 6, "808485") == 0 ? 6 : 7;
    }
    for (const auto& c : kContinued) {
        if (h != c.first) continue;
        next = pos + c.step;
        const size_t from = std::min(pos + 2, cfg.size());
        for (const auto& [digits, selector] : c.rest)
            if (cfg.compare(from, std::string_view(digits).size(), digits) == 0) return selector;
        continuationFailed = true;
        return 0;
    }
    return 0;
}

// What each position's part of the configuration is: the module's selector (0 for none), where
// the part starts and where the next one does.
struct ModuleAt {
    int32_t selector = 0;
    size_t pos = 0;
    size_t next = 0;
    bool continuationFailed = false;
};

std::array<ModuleAt, kPositions> modulesOf(const std::string& cfg) {
    std::array<ModuleAt, kPositions> modules;
    size_t pos = 0;
    for (auto& m : modules) {
        m.pos = pos;
        m.selector = matchModule(cfg, pos, m.next, m.continuationFailed);
        pos = m.next;
    }
    return modules;
}

// The configuration of the eight selectors' modules over held, the configuration as it stands: a
// selector that names no module keeps the part held at its position, so no module behind it
// moves up a place.
std::string identifiersOf(const std::array<com::Variant, kPositions>& selectors, const std::string& held,
                          const std::function<void(int position)>& noModule) {
    std::string cfg;
    std::optional<std::array<ModuleAt, kPositions>> parts;
    for (int i = 1; i <= kPositions; ++i) {
        if (const SlaveModule* m = moduleOf(selectors[i - 1])) {
            cfg += m->identifier;
            continue;
        }
        if (!parts) parts = modulesOf(held);
        const ModuleAt& part = (*parts)[i - 1];
        if (part.pos < held.size()) cfg.append(held, part.pos, part.next - part.pos);
        if (noModule) noModule(i);
    }
    return cfg;
}

// Why the rules would not keep a configuration as given: a part that is no module identifier, fewer
// or more than eight modules; "" when it is eight identifiers of the module table.
std::string configurationDisagrees(const std::string& cfg) {
    // Asked whenever the set changes: the words are made for the module refused alone.
    const auto modules = modulesOf(cfg);
    for (int i = 0; i < kPositions; ++i) {
        const ModuleAt& m = modules[i];
        if (m.pos >= cfg.size()) return "its configuration holds " + std::to_string(i) + " modules, not 8";
        const auto module = [i] { return "its configuration's module " + std::to_string(i + 1); };
        if (m.selector == 0 && !m.continuationFailed)
            return module() + " begins with " + cfg.substr(m.pos, 2) + ", which no module identifier does";
        if (m.selector == 0 || cfg.compare(m.pos, m.next - m.pos, kSlaveModules[m.selector - 1].identifier) != 0)
            return module() + " is " + cfg.substr(m.pos, m.next - m.pos) + ", which is no module identifier";
    }
    if (modules.back().next < cfg.size()) return "its configuration holds more than 8 modules";
    return "";
}

// Why the blocks behind the configuration are not blocks of a slave parameter set: each is a length
// field that counts its own two bytes, and the last ends where the set does, or where nothing but
// zero bytes follows it (padding: earlier versions held every set in 64 bytes). "" when they are.
// A set may hold many thousand blocks: the words are made for the one refused alone.
std::string blocksDisagree(const std::string& whole) {
    const int32_t bytes = static_cast<int32_t>(whole.size() / 2);
    const auto paddingFrom = [&](int32_t at) {
        return whole.find_first_not_of('0', 2 * static_cast<size_t>(at)) >= 2 * static_cast<size_t>(bytes);
    };
    for (int32_t at = static_cast<int32_t>(kHeaderDigits / 2) + configurationLength(whole); at < bytes;) {
        // Only a length of 0, or a byte alone, can begin the padding.
        if (at + 2 > bytes) {
            if (paddingFrom(at)) return "";
            return "its block at byte " + std::to_string(at) + " has 1 byte, too few for its length";
        }
        const int32_t n = hexDigitsAt(whole, 2 * static_cast<size_t>(at), kConfigLengthDigits);
        if (n < 0) notHex();
        if (n >= 2 && n <= bytes - at) {
            at += n;
            continue;
        }
        if (n == 0 && paddingFrom(at)) return "";
        const std::string says =
            "its block at byte " + std::to_string(at) + " says " + std::to_string(n) + (n == 1 ? " byte" : " bytes");
        if (n < 2) return says + ", fewer than its length's own 2";
        return says + ", but only " + std::to_string(bytes - at) + " follow";
    }
    return "";
}

// Selector 0 runs the profile's ident number, any other the manufacturer's.
bool profileIdentNumber(const com::Variant& selector) { return com::equals(selector, com::Variant(0)); }

// The ident number selector a document leaves in force: the value it gives, where the selector
// reads one, else the one held.
com::Variant identSelectorInForce(const PXKRT02::IParameters& parameters,
                                  std::span<const PXKRT02::DocumentValue> document,
                                  const PXKRT02::IDTMContextPtr& context) {
    for (const auto& given : document) {
        const clsDataElement* e = AsDataElement(given.element);
        if (!e || e->Name() != kIdentNumberSelector) continue;
        if (auto value = e->DtmValueOf(given.value, context)) return std::move(*value);
    }
    auto held = parameters.Find(std::string(kIdentNumberSelector));
    return held ? held->TransientValue() : com::Variant();
}

// Why the ident number of a whole text is not the one selector runs: it belongs to the other
// selector, or to neither. "" when it is the selector's.
std::string identNumberDisagrees(const std::string& whole, const com::Variant& selector) {
    const size_t at = 2 * kIdentNumberByte;
    if (whole.size() < at + 4) return "";
    const std::string_view ident = std::string_view(whole).substr(at, 4);
    const bool known = com::isNumeric(selector);
    const std::string in = std::string(kIdentNumberSelector) + " is " + (known ? selector.toString() : "");
    if (ident != kProfileIdentNumber && ident != kManufacturerIdentNumber)
        return "its ident number is " + std::string(ident.substr(0, 2)) + " " + std::string(ident.substr(2)) +
               ", neither the profile's 97 42 nor the manufacturer's E8 01" + (known ? " (" + in + ")" : "");
    if (!known) return "";
    const bool profile = profileIdentNumber(selector);
    if (ident == kProfileIdentNumber && !profile) return "its ident number is 97 42, the profile's, but " + in;
    if (ident == kManufacturerIdentNumber && profile) return "its ident number is E8 01, the manufacturer's, but " + in;
    return "";
}

// The set the rules hold is judged as a document's is, wherever its bytes came from (a project, a
// position's module, a document): one they would not keep as given is kept as it is, and reads
// invalid in both its forms until a set they keep takes its place.
void judgeHeldSet(const PXKRT02::IParameters& parameters, clsDataElement& bytes, clsDataElement& whole) {
    const int32_t fault = SlaveBusParamSetNotKept(bytes, parameters) ? ie::NotValid : 0;
    bytes.StoredValueFault(fault);
    whole.StoredValueFault(fault);
}

void setChannel(PXKRT02::IChannels& channels, int32_t number, bool active, int32_t bitOffset) {
    auto channel = channels.Item(number);
    channel->Active(active);
    if (auto record = ChannelParameter(channel)) record->BitOffset(com::Variant(static_cast<int16_t>(bitOffset)));
}

}  // namespace

void OnSlaveBusParamSetChanged(const std::shared_ptr<clsDataElement>& element,
                               const std::shared_ptr<PXKRT02::IParameters>& parameters, int32_t level) {
    // Asked of every element the rules see: the lengths rule out nearly all at once.
    static constexpr std::string_view kMasterPart = kBusMasterConfigurationPart;
    static constexpr std::string_view kWhole = kSlaveBusParamSetWholeString;
    const std::string& name = element->Name();
    // The set is judged once a change from outside the rules (level 1) has run through all three
    // forms: the announcements below come back here one level deeper.
    if (name == kMasterPart) {
        auto whole = item(*parameters, kSlaveBusParamSetWholeString);
        whole->TransientValue(com::Variant(ByteArrayToHexStr(element->TransientValue())));
        announce(*parameters, whole);
        if (level == 1) judgeHeldSet(*parameters, *element, *whole);
    } else if (name == kWhole) {
        auto bytes = item(*parameters, kBusMasterConfigurationPart);
        com::Variant value;
        HexStrToByteArray(value, element->TransientValue().toString());
        const bool changed = !value.same(bytes->TransientValue());
        bytes->TransientValue(value);
        DistributeValuesFromWhole(parameters);
        announce(*parameters, bytes);
        // The text of the bytes held was judged with them.
        if (level == 1 && changed) judgeHeldSet(*parameters, *bytes, *element);
    } else if (selectorPosition(name) != 0) {
        // A selector set by the rules came from the set itself: feeding it back would loop.
        if (level != 1) return;
        auto whole = item(*parameters, kSlaveBusParamSetWholeString);
        const com::Variant before = whole->TransientValue();
        UpdateFunctionBlocksInWholeStr(parameters);
        UpdateWholeStringLength(*whole);
        announce(*parameters, whole);
        // A selector that leaves the set as it was (the rules over a whole set, say) leaves its judgement.
        if (!whole->TransientValue().same(before))
            judgeHeldSet(*parameters, *item(*parameters, kBusMasterConfigurationPart), *whole);
    }
}

void UpdateFunctionBlocksInWholeStr(const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    auto whole = item(*parameters, kSlaveBusParamSetWholeString);
    const std::string text = whole->TransientValue().toString();
    const std::string cfg = identifiersOf(selectorValues(*parameters), configurationOf(text), [&](int position) {
        WriteTrace("SlaveBusParamSet - UpdateFunctionBlocksInWholeStr",
                   std::string(kSelectCaseError) + selectorItem(*parameters, position)->Name(), nullptr);
    });
    whole->TransientValue(com::Variant(withConfiguration(text, cfg)));
}

void UpdateWholeStringLength(clsDataElement& whole) {
    whole.TransientValue(com::Variant(withTotalLength(whole.TransientValue().toString())));
}

void DistributeValuesFromWhole(const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    constexpr const char* source = "SlaveBusParamSet - DistributeValuesFromWhole...";
    const std::string cfg =
        configurationOf(item(*parameters, kSlaveBusParamSetWholeString)->TransientValue().toString());
    const auto modules = modulesOf(cfg);
    for (int i = 1; i <= kPositions; ++i) {
        auto selector = selectorItem(*parameters, i);
        const ModuleAt& m = modules[i - 1];
        if (m.selector == 0) {
            WriteTrace(source,
                       std::string(kSelectCaseError) + (m.continuationFailed ? cfg.substr(m.pos, 2) : selector->Name()),
                       nullptr);
        } else {
            selector->TransientValue(com::Variant(static_cast<int16_t>(m.selector)));
            announce(*parameters, selector);
        }
    }
}

std::optional<std::string> SlaveBusParamSetNotKept(const PXKRT02::IPrivateDataElement& element,
                                                   const PXKRT02::IParameters& parameters,
                                                   std::span<const PXKRT02::DocumentValue> document,
                                                   const PXKRT02::IDTMContextPtr& context) {
    const std::string& name = element.Name();
    std::string whole;
    if (name == kBusMasterConfigurationPart) {
        whole = ByteArrayToHexStr(element.TransientValue());
    } else if (name == kSlaveBusParamSetWholeString) {
        whole = upper(element.TransientValue().toString());
    } else if (const int position = selectorPosition(name); position != 0) {
        // Left out, it would move every module behind it up a place.
        if (moduleOf(element.TransientValue())) return std::nullopt;
        return "position " + std::to_string(position) + " is given " + element.TransientValue().toString() +
               ", which names no module (the modules are 1 to " + std::to_string(kSlaveModules.size()) + ")";
    } else {
        return std::nullopt;
    }
    constexpr size_t kLeastDigits = kHeaderDigits + kConfigLengthDigits;
    if (whole.size() < kLeastDigits)
        return "it holds " + std::to_string(whole.size() / 2) + " bytes, fewer than the " +
               std::to_string(kLeastDigits / 2) + " of its header and configuration length";
    std::vector<std::string> reasons;
    try {
        const int32_t bytes = static_cast<int32_t>(whole.size() / 2);
        if (const int32_t total = hexNumber(whole, 0, 4); total != bytes)
            reasons.push_back("its total length says " + std::to_string(total) + " bytes, but it holds " +
                              std::to_string(bytes));
        const int32_t length = configurationLength(whole);
        const int32_t left = bytes - static_cast<int32_t>(kHeaderDigits / 2);
        if (length > left)
            reasons.push_back("its configuration length says " + std::to_string(length) + " bytes, but only " +
                              std::to_string(left) + " follow the header");
        else if (std::string why = configurationDisagrees(configurationOf(whole)); !why.empty())
            reasons.push_back(std::move(why));
        else if (std::string blocks = blocksDisagree(whole); !blocks.empty())
            reasons.push_back(std::move(blocks));
        // A set that passes these is what the rules make of it: eight modules, each the identifier of
        // the selector they read back, the lengths its own.
    } catch (const com::Error&) {
        // A text that is no hex number where the lengths stand: the rules say so when they run.
        return std::nullopt;
    }
    // The selector's rule would switch the ident number to its own.
    if (std::string why = identNumberDisagrees(whole, identSelectorInForce(parameters, document, context));
        !why.empty())
        reasons.push_back(std::move(why));
    if (reasons.empty()) return std::nullopt;
    std::string text;
    for (const auto& r : reasons) text += (text.empty() ? "" : "; ") + r;
    return text;
}

std::vector<PXKRT02::DerivedVerdict> WeighSlaveBusParamSetValues(std::span<const PXKRT02::DocumentValue> document,
                                                                 const PXKRT02::IDTMContextPtr& context) {
    using Verdict = PXKRT02::DerivedVerdict;
    struct Form {  // a form of the whole set: the bytes or the hex text
        size_t at;
        std::string whole;
        bool holds;
        bool bytes;
    };
    struct Position {  // a position's selector
        size_t at;
        int position;
        const SlaveModule* module;  // nullptr: the value names none
        bool holds;
    };
    std::vector<Form> forms;
    std::vector<Position> positions;
    bool identSelectorGiven = false;
    for (size_t i = 0; i < document.size(); ++i) {
        clsDataElement* e = AsDataElement(document[i].element);
        if (!e) continue;
        // Names compared by length first: nearly every value of a document is none of these.
        const std::string_view name = e->Name();
        const bool bytes = name == std::string_view(kBusMasterConfigurationPart);
        const int position = selectorPosition(e->Name());
        if (!bytes && position == 0 && name != std::string_view(kSlaveBusParamSetWholeString)) {
            identSelectorGiven = identSelectorGiven || name == kIdentNumberSelector;
            continue;
        }
        // A value the element cannot read is refused on its own.
        const auto value = e->DtmValueOf(document[i].value, context);
        if (!value) continue;
        const bool holds = e->HoldsDtmValue(document[i].value, context);
        if (position != 0)
            positions.push_back({i, position, moduleOf(*value), holds});
        else
            forms.push_back({i, bytes ? ByteArrayToHexStr(*value) : upper(value->toString()), holds, bytes});
    }
    std::vector<Verdict> verdicts;
    if (forms.empty()) return verdicts;
    const auto standsBy = [&](size_t at) { verdicts.push_back({.kind = Verdict::Kind::StandsBy, .at = at}); };
    const auto twoValues = [&](size_t at, size_t other) {
        verdicts.push_back({.kind = Verdict::Kind::TwoValues, .at = at, .other = other});
    };
    // The bytes are the edit where they are one: the text is the form derived from them, which no
    // user edits.
    auto edit = std::find_if(forms.begin(), forms.end(), [](const Form& f) { return !f.holds && f.bytes; });
    if (edit == forms.end()) edit = std::find_if(forms.begin(), forms.end(), [](const Form& f) { return !f.holds; });
    if (edit == forms.end()) {
        // The set as held beside what it derives from: that is the edit, and the set follows it.
        if (identSelectorGiven || !positions.empty())
            for (const Form& f : forms) standsBy(f.at);
        return verdicts;
    }
    // A form that repeats what is held, or the edit itself, stands by the edit: one value counts once.
    for (const Form& f : forms) {
        if (&f == &*edit) continue;
        if (f.holds || f.whole == edit->whole)
            standsBy(f.at);
        else
            twoValues(f.at, edit->at);
    }
    // A configuration the rules cannot read is refused when it is taken, not weighed here.
    std::array<ModuleAt, kPositions> modules{};
    try {
        modules = modulesOf(configurationOf(edit->whole));
    } catch (const com::Error&) {
    }
    // A selector that names no module is refused on its own, naming its position and value.
    for (const Position& p : positions) {
        const int32_t module = modules[p.position - 1].selector;
        if (p.holds)
            standsBy(p.at);
        else if (p.module && module != 0 && module != p.module->selector)
            twoValues(p.at, edit->at);
    }
    return verdicts;
}

void SynchronizeChannelsWithSlaveBusParamSet(const PXKRT02::IDTMContextPtr& context) {
    auto parameters = context->Parameters();
    auto channels = parameters->Channels();
    if (!channels || channels->Count() < static_cast<int32_t>(CyclicChannelLayout.size())) return;

    int32_t inputs = 0;   // input modules so far
    int32_t outputs = 0;  // output bytes so far
    for (int i = 1; i <= kPositions; ++i) {
        auto selector = selectorItem(*parameters, i);
        const com::Variant value = selector->TransientValue();
        const int32_t s = com::isNumeric(value) ? value.toLong() : 0;
        if (s == 1 || s == 13 || s == 14 || s == 15) {
            setChannel(*channels, 2 * i - 1, false, 0);
            setChannel(*channels, 2 * i, false, 0);
        } else {
            ++inputs;
            setChannel(*channels, 2 * i - 1, true, 40 * (inputs - 1));
            setChannel(*channels, 2 * i, true, 40 * (inputs - 1) + 32);
        }
        if (i != 4 && i != 8) continue;

        const int32_t set = i == 4 ? 17 : 19;
        const int32_t mode = set + 1;
        const SlaveModule* module = moduleOf(value);
        switch (module ? module->outputs : toNone) {
            case toNone:
                setChannel(*channels, set, false, 0);
                setChannel(*channels, mode, false, 0);
                break;
            case toSet:
                ++outputs;
                setChannel(*channels, set, true, 8 * (outputs - 1));
                setChannel(*channels, mode, false, 0);
                break;
            case toMode:
                ++outputs;
                setChannel(*channels, set, false, 0);
                setChannel(*channels, mode, true, 8 * (outputs - 1));
                break;
            case toSetAndMode:
                setChannel(*channels, set, true, 8 * outputs);
                setChannel(*channels, mode, true, 8 * (outputs + 1));
                outputs += 2;
                break;
            case toNotAllowed:
                // No output of this module exists, so none of the position's output channels may stay on.
                WriteTrace("SlaveBusParamSet - SynchronizeChannelsWithSlaveBusParamSet",
                           std::string(kSelectCaseError) + selector->Name(), nullptr);
                setChannel(*channels, set, false, 0);
                setChannel(*channels, mode, false, 0);
                break;
        }
    }
}

void SwitchIdentNumber(const std::shared_ptr<clsDataElement>& selector,
                       const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    const bool profileIdent = profileIdentNumber(selector->TransientValue());

    // The ident number sits in bytes 22-23; the bytes and the hex text change together, so a
    // later selector edit, which rebuilds the bytes from the text, keeps the switch. The other
    // selector's bytes are switched whenever the rule runs; bytes of neither (which earlier
    // versions took) only on an edit of the selector, not when the rules run over the whole set
    // after a bulk change: a project keeps what it stored until its selector is set.
    auto bytes = item(*parameters, kBusMasterConfigurationPart);
    std::string text = ByteArrayToHexStr(bytes->TransientValue());
    const size_t at = 2 * kIdentNumberByte;
    const std::string_view from = profileIdent ? kManufacturerIdentNumber : kProfileIdentNumber;
    const std::string_view to = profileIdent ? kProfileIdentNumber : kManufacturerIdentNumber;
    const auto switches = [&] {
        if (text.compare(at, 4, from) == 0) return true;
        return text.compare(at, 4, to) != 0 && !ProcessingCompleteValidation(parameters->DataModel());
    };
    auto whole = item(*parameters, kSlaveBusParamSetWholeString);
    const bool switched = text.size() >= at + 4 && switches();
    if (switched) {
        text.replace(at, 4, to);
        com::Variant value;
        HexStrToByteArray(value, text);
        bytes->TransientValue(value);
        whole->TransientValue(com::Variant(text));
    }
    // Switched bytes are judged anew, and so are bytes judged against the selector before (given
    // beside a selector that comes after them, say); a set judged sound that already held the
    // selector's bytes stays so.
    if (switched || bytes->StoredValueFault()) judgeHeldSet(*parameters, *bytes, *whole);
    if (switched) announce(*parameters, whole);

    // Function blocks 5 to 8 exist only with the manufacturer's ident number. Only an element
    // whose validity flips is announced: the selector's rule runs again with every bulk change.
    for (const auto& p : parameters->Elements()) {
        clsDataElement* e = AsDataElement(p.get());
        if (!e || (e->BlockType() != pbfFunctionAIBlock && e->BlockType() != pbfFunctionTOTBlock)) continue;
        if (e->BlockNumber() < 5 || e->BlockNumber() > 8 || e->Validity() == !profileIdent) continue;
        e->Validity(!profileIdent);
        parameters->NotifyChanged(p, "");
    }
}

}  // namespace QDV730DTM
