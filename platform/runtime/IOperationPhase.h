#pragma once
// The operation phase the frame asks the function list for.
//
//   <FDT xmlns:fdt={xml::schema::kDataTypes}><OperationPhase phase="engineering"/></FDT>
// Read by namespace: the root and OperationPhase in the phase schema's namespace or none, the element
// also as the data types' (<fdt:OperationPhase>); a document with the bare root <FDT/> is the phase "".

#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IOperationPhase : virtual com::Object {
    virtual const std::string& Phase() const = 0;
    // False, phase unchanged, when the document does not parse or its root is not the schema's FDT.
    virtual bool Parse(const std::string& operationPhase, const IDTMContextPtr& context) = 0;
};

}  // namespace PXKRT02
