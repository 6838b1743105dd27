#pragma once
// Builds the device information document of an instance.

#include "platform/runtime/IDtmInfoBuilder.h"

namespace PXKRT02 {

class DtmInfoBuilder : public IDtmInfoBuilder {
  public:
    std::string Build(const IDTMContextPtr& context) override;
    std::string typeName() const override { return "DtmInfoBuilder"; }
};

}  // namespace PXKRT02
