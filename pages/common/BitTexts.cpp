/*
 * Converts between a bit list ("|"-separated entries, least significant bit first) and a Variant
 * of the element's value type, in both directions. A bit-enumeration element may also carry one
 * extra entry, at the index of its bit width, for "no bit set". GetStringFromBitsEx adds that
 * entry and GetBitsFromStringEx removes it before BitStringToValue packs the remaining bits.
 */
#include "pages/common/BitTexts.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {

std::string joinList(const std::vector<std::string>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += '|';
        out += entries[i];
    }
    return out;
}

// An entry counts as set only when it is non-empty and converts to a non-zero number. Text that
// fails to convert counts as clear instead of throwing.
bool entrySet(const std::string& entry) {
    try {
        return !entry.empty() && com::Variant(entry).toDouble() != 0;
    } catch (const com::Error&) {
        return false;
    }
}

// True only when the value holds at least one element and every element is zero. An empty array or
// byte array gives false.
bool hasNoBitSet(const com::Variant& v) {
    if (v.isArray()) {
        if (v.isByteArray()) {
            const auto& b = v.asBytes();
            if (b.empty()) return false;
            for (uint8_t x : b)
                if (x) return false;
            return true;
        }
        const auto& a = v.asArray();
        if (a.items.empty()) return false;
        for (const auto& x : a.items)
            if (!(x.isNumber() && x.toDouble() == 0)) return false;
        return true;
    }
    return v.isNumber() && v.toDouble() == 0;
}

}  // namespace

com::Variant BitStringToValue(const std::string& text, int32_t valueType, int32_t valueLength) {
    const auto entries = Split(text, '|');
    if (valueType == vt::OctetString) {
        if (entries.empty()) return {};
        // One bit per entry, packed into bytes from the lowest bit up, and never fewer bytes than
        // valueLength. Example: 10 entries need 2 bytes, and entry 9 sets bit 1 of byte 1.
        const size_t need = (entries.size() + 7) / 8;
        std::vector<uint8_t> bytes(std::max<size_t>(need, valueLength > 0 ? size_t(valueLength) : 0), 0);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entrySet(entries[i])) bytes[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        return com::Variant(std::move(bytes));
    }
    uint32_t acc = 0, mask = 1;
    for (const auto& e : entries) {
        if (entrySet(e)) acc |= mask;
        mask = mask >= 0x40000000u ? 0x80000000u : mask * 2;  // later entries all land on bit 31
    }
    switch (valueType) {
        case vt::Unsigned8:
            return com::Variant(static_cast<uint8_t>(acc & 0xFF));
        case vt::Unsigned16:
        case vt::Unsigned24:
        case vt::Integer24:
        case vt::Integer32:
            return com::Variant(static_cast<int32_t>(acc));
        case vt::Integer16:
            return com::Variant(static_cast<int16_t>(acc & 0xFFFF));
        case vt::Unsigned32:
            // As a double, a value with bit 31 set stays positive.
            return com::Variant(static_cast<double>(acc));
        default:
            return com::Variant::null();
    }
}

std::string SetBitInList(const std::string& list, int32_t index, bool set) {
    auto entries = Split(list, '|');
    if (index < 0) return list;
    if (static_cast<size_t>(index) >= entries.size()) entries.resize(index + 1);
    // Clearing writes an empty entry, not "0". Example: SetBitInList("1", 3, true) pads the list
    // with empty entries and gives "1|||1".
    entries[index] = set ? "1" : "";
    return joinList(entries);
}

std::string RemoveLastListEntry(const std::string& list) {
    auto entries = Split(list, '|');
    if (!entries.empty()) entries.pop_back();
    return joinList(entries);
}

std::string GetStringFromBitsEx(const clsDataElement& element) {
    const com::Variant value = element.TransientValue();
    std::string list = ValueToBitString(value);
    // Only a bit-enumeration value with no bit set can gain the extra entry.
    if (list.empty() || element.ControlType() != PXKCTL01::ctBitEnum) return list;
    if (!hasNoBitSet(value)) return list;
    const int32_t width = element.BitWidth();
    if (width == 0) {
        WriteTrace("clsParamLink - GetStringFromBitsEx", "Select Case Error !!! " + element.Name(), nullptr);
        return list;
    }
    // The extra entry goes at index width, just past the value's own bits, and only when the
    // element's value list has a text there.
    if (!element.GetStrValueFromIdxList(width).empty()) list = SetBitInList(list, width, true);
    return list;
}

com::Variant GetBitsFromStringEx(const std::string& text, const clsDataElement& element) {
    std::string list = text;
    const int32_t width = element.BitWidth();
    if (width == 0)
        WriteTrace("clsParamLink - GetBitsFromStringEx", "Select Case Error !!! " + element.Name(), nullptr);
    else if (!element.GetStrValueFromIdxList(width).empty())
        list = RemoveLastListEntry(SetBitInList(list, width, false));
    return BitStringToValue(list, element.ValueType(), element.ValueTypeLength());
}

}  // namespace QDV730DTM
