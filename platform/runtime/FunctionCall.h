/*
 * Holds one function call of the frame as a numeric function id, which starts at 0, and a Variant
 * selector, each with a plain get and let; reading from and writing to XML are done by Parse and
 * ToXml.
 */
#pragma once
// A function call document of the frame.

#include "platform/runtime/IFunctionCall.h"

namespace PXKRT02 {

class FunctionCall : public IFunctionCall {
  public:
    int32_t FunctionId() const override { return functionId_; }
    void FunctionId(int32_t id) override { functionId_ = id; }
    com::Variant Selector() const override { return selector_; }
    void Selector(const com::Variant& selector) override { selector_ = selector; }
    bool Parse(const std::string& functionCall, const IDTMContextPtr& context) override;
    std::string ToXml(const IDTMContextPtr& context) const override;
    std::string typeName() const override { return "FunctionCall"; }

  private:
    int32_t functionId_ = 0;
    com::Variant selector_;
};

}  // namespace PXKRT02
