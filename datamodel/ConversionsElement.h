#pragma once
// The conversions that read an element's value list; the others are in dtm/Conversions.h.

#include <string>

#include "platform/com/Variant.h"

namespace QDV730DTM {

class clsDataElement;

// "i:text|j:text" for the set bits of value that have a text in the element's value list.
std::string BitValueToValueList(const com::Variant& value, clsDataElement& element);

// The value-list text of the element's current value (GetValueText of its list and value).
std::string GetValueText(const clsDataElement& element);

}  // namespace QDV730DTM
