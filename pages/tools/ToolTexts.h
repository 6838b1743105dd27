#pragma once
// Small pieces the tool pages share: values as text, the library's version, secret elements.

#include <string>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// The standard text of a value; Empty and Null give "".
std::string VariantText(const com::Variant& value);

// major "." minor "." revision of the library, as the data set's "VersionNr" holds it.
std::string LibraryVersionText(const PXKRT02::IDTMContextPtr& context);

// An element whose value never leaves the DTM in clear: marked secret, or named as one of the
// passwords (letter case and surrounding blanks ignored).
bool IsSecretElement(const clsDataElement& element);

}  // namespace QDV730DTM
