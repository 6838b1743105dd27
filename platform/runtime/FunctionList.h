#pragma once
// The function list of an instance, switched entry by entry before it is built.

#include <map>

#include "platform/runtime/IFunctionList.h"

namespace PXKRT02 {

class FunctionList : public IFunctionList {
  public:
    std::string Build(const IDTMContextPtr& context, const std::string& listName) override;
    void EnableFunction(const std::string& name) override { states_[name] = State::Enabled; }
    void DisableFunction(const std::string& name, int32_t flags, int32_t reserved) override;
    std::string typeName() const override { return "FunctionList"; }

  private:
    enum class State { Enabled, Disabled, Hidden };
    std::map<std::string, State> states_;
};

}  // namespace PXKRT02
