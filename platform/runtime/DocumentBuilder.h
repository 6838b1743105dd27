#pragma once
// Builds the documentation of an instance from a template.

#include "platform/runtime/IDocumentBuilder.h"

namespace PXKRT02 {

class DocumentBuilder : public IDocumentBuilder {
  public:
    std::string Build(const IDTMContextPtr& context, const std::string& templateName, int32_t flags,
                      const std::string& parameterPath) override;
    std::string typeName() const override { return "DocumentBuilder"; }
};

}  // namespace PXKRT02
