#pragma once
// The channel assignment page (GUI function 65): the cyclic module of each function block, the
// slave parameter set they make, and the store button that brings the cyclic channels in line
// with the selection and asks the frame to save the project. Its navigation lists its fields for
// the documentation of its function.

#include <string>

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class ctlChannelAssign : public NavigationPage {
  public:
    ctlChannelAssign();
    static const PageLayout& Layout();

    bool Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) override;

    void StoreNewConfig_Click();

  protected:
    void InitControls() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    void UpdateSlaveBusParamSetProtection();
};

}  // namespace QDV730DTM
