#pragma once
// Bit-enumeration texts: a value shown as one entry per bit ("1" or "0", separated by "|",
// least significant bit first), plus one entry for "no bit set" when the element's value list
// names it. Used by the parameter link in both directions.

#include <cstdint>
#include <string>

#include "core/Conversions.h"  // ValueToBitString
#include "platform/com/Variant.h"

namespace QDV730DTM {

class clsDataElement;

com::Variant BitStringToValue(const std::string& text, int32_t valueType, int32_t valueLength);
std::string SetBitInList(const std::string& list, int32_t index, bool set);
std::string RemoveLastListEntry(const std::string& list);

// The element's transient value as a bit list, with the no-bit entry where the list names it.
std::string GetStringFromBitsEx(const clsDataElement& element);
// The value of the element's type that a bit list stands for (Null for a type without bits).
com::Variant GetBitsFromStringEx(const std::string& text, const clsDataElement& element);

}  // namespace QDV730DTM
