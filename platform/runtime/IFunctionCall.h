#pragma once
// A function call of the frame.
//
//   <FDT xmlns={xml::schema::kFunctionCall} xmlns:fdt={xml::schema::kDataTypes}
//        xmlns:func={xml::schema::kFunctions}>
//     <FDTFunctionCall func:functionId="10" selector="3"/>
//   </FDT>
// "selector" is optional. Read by namespace, whatever the prefixes (functionId in the functions
// schema's namespace); a root in another namespace than the call schema's or none is refused.
// Read as well, our earlier shape: <FunctionCall functionId="10"/>, also as fdt:FunctionCall.
// Properties follow the get/let pattern: X() reads, X(value) writes.

#include <cstdint>
#include <string>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IFunctionCall : virtual com::Object {
    virtual int32_t FunctionId() const = 0;
    virtual void FunctionId(int32_t id) = 0;
    // The selector text as a String; Empty when the call carries none.
    virtual com::Variant Selector() const = 0;
    virtual void Selector(const com::Variant& selector) = 0;
    // False, call unchanged, when the document does not parse, has no whole-number functionId or
    // makes two calls that differ (the same call written again counts once).
    virtual bool Parse(const std::string& functionCall, const IDTMContextPtr& context) = 0;
    virtual std::string ToXml(const IDTMContextPtr& context) const = 0;
};

}  // namespace PXKRT02
