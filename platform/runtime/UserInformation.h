#pragma once
// The user of an instance, from the frame's user document.

#include "platform/runtime/IUserInformation.h"

namespace PXKRT02 {

class UserInformation : public IUserInformation {
  public:
    int32_t UserLevel() const override { return level_; }
    const std::string& UserName() const override { return name_; }
    bool SetUserInformation(const std::string& userInformation, const IDTMContextPtr& context) override;
    std::string typeName() const override { return "UserInformation"; }

  private:
    int32_t level_ = userlevel::Observer;
    std::string name_;
};

}  // namespace PXKRT02
