#pragma once
// The function list of the instance, built from a list file of the runtime's XML data:
// DataPath & listName & ".xml".
//
// List file:
//   <DTMFunctions>
//     <function name="OfflineParam" id="10" text="Offline parameterization" textKey="func_offline"/>
//   </DTMFunctions>
// text is used when the dictionary holds no "text" for textKey in section "keys".
//
// Built document (FDT function list):
//   <FDT xmlns={xml::schema::kFunctions} xmlns:fdt={xml::schema::kDataTypes}>
//     <Functions>
//       <Function functionId="10" label="..." fdt:name="OfflineParam"><Status enabled="1" hidden="0"/></Function>
//     </Functions>
//   </FDT>
// A hidden entry is left out; a disabled one has enabled="0".

#include <cstdint>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

namespace functionflag {
inline constexpr int32_t Hidden = 8;  // DisableFunction(name, Hidden, 0) leaves the entry out
}

struct IFunctionList : virtual com::Object {
    // Raises com::Error 53 when the list file is missing and 13 when it is malformed (root
    // not the list name, an entry without a name or a whole-number id).
    virtual std::string Build(const IDTMContextPtr& context, const std::string& listName) = 0;
    // Entries are enabled and shown until switched; a name not in the list is ignored.
    virtual void EnableFunction(const std::string& name) = 0;
    // flags And Hidden hides the entry, else it is shown disabled. reserved has no effect.
    virtual void DisableFunction(const std::string& name, int32_t flags, int32_t reserved) = 0;
};

}  // namespace PXKRT02
