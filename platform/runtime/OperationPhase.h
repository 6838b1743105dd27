#pragma once
// The operation phase of a function-list request.

#include "platform/runtime/IOperationPhase.h"

namespace PXKRT02 {

class OperationPhase : public IOperationPhase {
  public:
    const std::string& Phase() const override { return phase_; }
    bool Parse(const std::string& operationPhase, const IDTMContextPtr& context) override;
    std::string typeName() const override { return "OperationPhase"; }

  private:
    std::string phase_;
};

}  // namespace PXKRT02
