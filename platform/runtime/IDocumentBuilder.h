#pragma once
// The documentation of the instance, from a template of the runtime's XML data:
// DataPath & templateName & ".xml", an FDT document with one empty element
// <fdt:DocumentVariables/> where the entries go. Every element whose ElementMode has a bit of
// flags in common (and whose name starts with parameterPath, "" is all) gets one
// <fdt:DocumentVariable name="full path"/> there, in collection order, written by the element
// itself. "$(key)" references of the template are then translated (section "keys", "text").

#include <cstdint>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IDocumentBuilder : virtual com::Object {
    // Raises com::Error 53 when the template is missing, 13 when it does not parse or lacks
    // the insertion element.
    virtual std::string Build(const IDTMContextPtr& context, const std::string& templateName, int32_t flags,
                              const std::string& parameterPath) = 0;
};

}  // namespace PXKRT02
