#pragma once
// The language texts of the parameters (label, description, help, value lists, icon list,
// command error texts), bound from the language dictionary after every language switch.

#include <string>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// The dictionary key of an element: its name, with the block number of every block but the
// physical one turned into "i" ("FUNC/5/AI/OUT" is "FUNC/i/AI/OUT"), so all instances of a
// block share one entry.
std::string LookupKey(const clsDataElement& element);

// Binds the texts of the current language to every element that has an entry, the
// manufacturer section before the profile one. A missing label, description or help raises at
// that element (the elements before it keep their new texts). Nothing is announced.
void SetLanguageTexts(const PXKRT02::IDTMContextPtr& context);

}  // namespace QDV730DTM
