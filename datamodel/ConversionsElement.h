#pragma once
// The conversion that reads an element's value list; the others are in dtm/Conversions.h.

#include <string>

#include "platform/com/Variant.h"

namespace QDV730DTM {

class clsDataElement;

// "i:text|j:text" for the set bits of value that have a text in the element's value list.
std::string BitValueToValueList(const com::Variant& value, clsDataElement& element);

}  // namespace QDV730DTM
