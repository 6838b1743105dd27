#pragma once
// Thin services over the platform shared by the DTM object, the channels and the pages:
// GUIs and their text form, registered ProgIDs, text comparison and the help file.

#include <cstdint>
#include <string>

#include "platform/os/Guid.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// True when progId is registered; clsid then holds its class id.
bool IsProgIdRegistered(const std::string& progId, os::Guid& clsid);

// True when a new GUID was made into guid.
bool CreateGuid(os::Guid& guid);
// "{8-4-4-4-12}" in upper case; "" when the conversion fails.
std::string GuidToString(const os::Guid& guid);
// A new GUID as text, without the braces unless withBraces; "" when none could be made.
std::string NewGuidString(bool withBraces);

// True when a is not empty and equals b without regard to letter case.
bool IsSameText(const std::string& a, const std::string& b);

// Opens the help file of the current user-interface language beside the library, else the
// English one; tells the user when neither opens. Never raises.
void ShowHelp(const PXKRT02::IDTMContextPtr& context, intptr_t window);

}  // namespace QDV730DTM
