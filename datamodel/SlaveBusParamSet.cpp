#include "datamodel/SlaveBusParamSet.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/Conversions.h"
#include "core/Trace.h"
#include "datamodel/ChannelList.h"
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
constexpr int kPositions = 8;
constexpr std::string_view kSelectCaseError = "Select Case Error !!! ";

std::shared_ptr<clsDataElement> item(const PXKRT02::IParameters& parameters, const std::string& name) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(parameters.Item(name));
    if (!e) throw com::Error(com::err::ObjectRequired, "SlaveBusParamSet");
    return e;
}

std::shared_ptr<clsDataElement> selectorItem(const PXKRT02::IParameters& parameters, int position) {
    return item(parameters, kSlaveBusParamSetFB + std::to_string(position));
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

// The hex number of count digits at offset; a text too short or not hex is a conversion error.
int32_t hexNumber(const std::string& text, size_t offset, size_t count) {
    if (offset + count > text.size()) throw com::Error(com::err::TypeMismatch, "SlaveBusParamSet");
    int32_t n = 0;
    for (size_t i = offset; i < offset + count; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            throw com::Error(com::err::TypeMismatch, "SlaveBusParamSet");
        n = n * 16 + d;
    }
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
    const std::string h = pos < cfg.size() ? cfg.substr(pos, 2) : std::string();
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
    if (name == kMasterPart) {
        auto whole = item(*parameters, kSlaveBusParamSetWholeString);
        whole->TransientValue(com::Variant(ByteArrayToHexStr(element->TransientValue())));
        announce(*parameters, whole);
    } else if (name == kWhole) {
        auto bytes = item(*parameters, kBusMasterConfigurationPart);
        com::Variant value;
        HexStrToByteArray(value, element->TransientValue().toString());
        bytes->TransientValue(value);
        DistributeValuesFromWhole(parameters);
        announce(*parameters, bytes);
    } else if (selectorPosition(name) != 0) {
        // A selector set by the rules came from the set itself: feeding it back would loop.
        if (level != 1) return;
        UpdateFunctionBlocksInWholeStr(parameters);
        auto whole = item(*parameters, kSlaveBusParamSetWholeString);
        UpdateWholeStringLength(*whole);
        announce(*parameters, whole);
    }
}

void UpdateFunctionBlocksInWholeStr(const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    std::string cfg;
    for (int i = 1; i <= kPositions; ++i) {
        auto selector = selectorItem(*parameters, i);
        if (const SlaveModule* m = moduleOf(selector->TransientValue()))
            cfg += m->identifier;
        else
            WriteTrace("SlaveBusParamSet - UpdateFunctionBlocksInWholeStr",
                       std::string(kSelectCaseError) + selector->Name(), nullptr);
    }
    auto whole = item(*parameters, kSlaveBusParamSetWholeString);
    const std::string text = whole->TransientValue().toString();
    const std::string tail = GetWholeStringTail(*whole);
    whole->TransientValue(com::Variant(text.substr(0, std::min(text.size(), kHeaderDigits)) +
                                       hex4(static_cast<int32_t>(cfg.size() / 2 + 2)) + cfg + tail));
}

std::string GetWholeStringTail(const clsDataElement& whole) {
    const std::string text = whole.TransientValue().toString();
    const size_t from = kHeaderDigits + 2 * static_cast<size_t>(configurationLength(text));
    return from < text.size() ? text.substr(from) : std::string();
}

void UpdateWholeStringLength(clsDataElement& whole) {
    const std::string text = whole.TransientValue().toString();
    whole.TransientValue(
        com::Variant(hex4(static_cast<int32_t>(text.size() / 2)) + (text.size() > 4 ? text.substr(4) : std::string())));
}

void DistributeValuesFromWhole(const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    constexpr const char* source = "SlaveBusParamSet - DistributeValuesFromWhole...";
    const std::string text = item(*parameters, kSlaveBusParamSetWholeString)->TransientValue().toString();
    const int32_t digits = 2 * configurationLength(text) - static_cast<int32_t>(kConfigLengthDigits);
    const size_t start = kHeaderDigits + kConfigLengthDigits;
    const std::string cfg =
        digits > 0 && start < text.size() ? upper(text.substr(start, static_cast<size_t>(digits))) : std::string();

    size_t pos = 0;
    for (int i = 1; i <= kPositions; ++i) {
        auto selector = selectorItem(*parameters, i);
        size_t next = pos;
        bool continuationFailed = false;
        const int32_t found = matchModule(cfg, pos, next, continuationFailed);
        if (found == 0) {
            WriteTrace(source,
                       std::string(kSelectCaseError) + (continuationFailed ? cfg.substr(pos, 2) : selector->Name()),
                       nullptr);
        } else {
            selector->TransientValue(com::Variant(static_cast<int16_t>(found)));
            announce(*parameters, selector);
        }
        pos = next;
    }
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
    const bool profileIdent = com::equals(selector->TransientValue(), com::Variant(0));

    // The ident number sits in bytes 22-23; the bytes and the hex text change together, so a
    // later selector edit, which rebuilds the bytes from the text, keeps the switch.
    auto bytes = item(*parameters, kBusMasterConfigurationPart);
    std::string text = ByteArrayToHexStr(bytes->TransientValue());
    const size_t at = 2 * kIdentNumberByte;
    const std::string_view from = profileIdent ? "E801" : "9742";
    const std::string_view to = profileIdent ? "9742" : "E801";
    if (text.size() >= at + 4 && text.compare(at, 4, from) == 0) {
        text.replace(at, 4, to);
        com::Variant value;
        HexStrToByteArray(value, text);
        bytes->TransientValue(value);
        auto whole = item(*parameters, kSlaveBusParamSetWholeString);
        whole->TransientValue(com::Variant(text));
        announce(*parameters, whole);
    }

    // Function blocks 5 to 8 exist only with the manufacturer's ident number. Only an element
    // whose validity flips is announced: the selector's rule runs again with every bulk change.
    for (const auto& p : parameters->Elements()) {
        auto e = std::dynamic_pointer_cast<clsDataElement>(p);
        if (!e || (e->BlockType() != pbfFunctionAIBlock && e->BlockType() != pbfFunctionTOTBlock)) continue;
        if (e->BlockNumber() < 5 || e->BlockNumber() > 8 || e->Validity() == !profileIdent) continue;
        e->Validity(!profileIdent);
        announce(*parameters, e);
    }
}

}  // namespace QDV730DTM
