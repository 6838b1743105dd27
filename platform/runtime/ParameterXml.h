/*
 * Declares an IParameterXml whose GetParameters returns a context's parameters under a path as
 * document text, and whose SetParameters takes such text back, returning a bool and accepting an
 * optional RefusedVariable vector.
 */
#pragma once
// Parameter documents of an instance.

#include "platform/runtime/IParameterXml.h"

namespace PXKRT02 {

class ParameterXml : public IParameterXml {
  public:
    std::string GetParameters(const IDTMContextPtr& context, const std::string& parameterPath,
                              int32_t options) override;
    bool SetParameters(const std::string& document, const IDTMContextPtr& context, const std::string& parameterPath,
                       int32_t options, std::vector<RefusedVariable>* refused = nullptr) override;
    std::string typeName() const override { return "ParameterXml"; }
};

}  // namespace PXKRT02
