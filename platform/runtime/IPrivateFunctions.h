#pragma once
// The DTM's function manager, called by the runtime and by the DTM object.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// Requests of the user interface.
enum GUIRequestCode : int32_t {
    drcNoRequest = 0,
    drcPrintRequest = 1,
    drcSaveRequest = 2,
};

struct IPrivateFunctions : virtual com::Object {
    virtual bool OnGUIRequest(const IDTMContextPtr& context, const std::string& invokeId, int32_t requestCode,
                              const com::Variant& param) = 0;
    // The function list document.
    virtual std::string GetFunctions(const IDTMContextPtr& context,
                                     const std::shared_ptr<IOperationPhase>& operationPhase) = 0;
    virtual bool InvokeFunctionRequest(const IDTMContextPtr& context, const std::string& invokeId,
                                       const std::shared_ptr<IFunctionCall>& functionCall) = 0;
    // ProgID of the page of a user-interface function, "" when there is none.
    virtual std::string GetActiveXProgId(const IDTMContextPtr& context,
                                         const std::shared_ptr<IFunctionCall>& functionCall) = 0;
    virtual std::string GetDocumentation(const IDTMContextPtr& context,
                                         const std::shared_ptr<IFunctionCall>& functionCall) = 0;
};

}  // namespace PXKRT02
