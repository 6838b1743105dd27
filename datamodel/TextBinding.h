#pragma once
// The language texts of the parameters (label, description, help, value lists, icon list,
// command error texts), bound from the language dictionary after every language switch.

#include <cstddef>
#include <optional>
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
// An element takes its texts when they are first read or written (what it shows then is what it
// would have shown had it taken them here), unless an entry it might meet lacks a label,
// description or help: then every element takes them here, in order.
void SetLanguageTexts(const PXKRT02::IDTMContextPtr& context);

struct PendingTexts;
// Gives element the texts of one switch; place as the shared descriptions count it.
void BindTexts(clsDataElement& element, const PendingTexts& texts, size_t place);
// The description the switches element waits for would give it, leaving them waiting; nothing
// when none has an entry for it (it keeps the one it holds).
std::optional<std::string> PendingDescription(const clsDataElement& element);

}  // namespace QDV730DTM
