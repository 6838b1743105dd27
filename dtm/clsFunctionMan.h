#pragma once
// The DTM's function manager: the function list, the page of a user-interface function, the
// one function request the DTM carries out, the documentation, and the print and save
// requests of the pages.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/IPrivateFunctions.h"

namespace QDV730DTM {

class clsFunctionMan : public PXKRT02::IPrivateFunctions {
  public:
    std::string typeName() const override { return "clsFunctionMan"; }
    const com::MemberTable* members() const override;

    std::shared_ptr<PXKRT02::IOperationPhase> OperationPhase() const { return operationPhase_; }
    void OperationPhase(std::shared_ptr<PXKRT02::IOperationPhase> value) { operationPhase_ = std::move(value); }
    // The control path of a page to be shown: the page framework takes it and clears it.
    const std::string& ControlPfad() const { return controlPfad_; }
    void ControlPfad(const std::string& value) { controlPfad_ = value; }

    bool OnGUIRequest(const PXKRT02::IDTMContextPtr& context, const std::string& invokeId, int32_t requestCode,
                      const com::Variant& param) override;
    std::string GetFunctions(const PXKRT02::IDTMContextPtr& context,
                             const std::shared_ptr<PXKRT02::IOperationPhase>& operationPhase) override;
    bool InvokeFunctionRequest(const PXKRT02::IDTMContextPtr& context, const std::string& invokeId,
                               const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) override;
    std::string GetActiveXProgId(const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) override;
    // The parameters the function's page shows, documented from the runtime's template.
    std::string GetDocumentation(const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) override;

  private:
    std::shared_ptr<PXKRT02::IOperationPhase> operationPhase_;
    std::string controlPfad_;
    std::string currentInvokeId_;
};

}  // namespace QDV730DTM
