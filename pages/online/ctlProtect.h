#pragma once
// The write-protection page: switches the device's write lock, sends the service code and the
// command that enables it, and reads these back on request.

#include <string>

#include "pages/common/DeviceWritePage.h"

namespace QDV730DTM {

class ctlProtect : public DeviceWritePage {
  public:
    ctlProtect();
    static const PageLayout& Layout();

    void OnProcessFinished(const std::string& processId, int32_t result) override;

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    void cmdRead_Click();
    void cmdWriteLockActivate_Click();
    void cmdWriteLockDeactivate_Click();
    void cmdServiceCode_Click();
    void cmdEnableServiceCode_Click();
    void WriteLock(const std::string& caption);
    void GateButtons();
    // Puts the typed code out of memory: the element holds blanks again.
    void ForgetServiceCode();

    bool codeInTransfer_ = false;
};

}  // namespace QDV730DTM
