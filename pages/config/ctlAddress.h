#pragma once
// The bus address page (GUI function 60): the address the DTM keeps for the device beside a new
// one. Change takes the new address into the data set, Reset sends the device the command to go
// back to address 126 after the user confirms it, Cancel puts back the addresses kept at the last
// validation and asks the frame to close the page.

#include <memory>
#include <string>

#include "pages/common/NavigationPage.h"
#include "platform/runtime/IPrivateProcess.h"

namespace QDV730DTM {

class ctlAddress : public NavigationPage, public PXKRT02::IPrivateProcess {
  public:
    ctlAddress();
    static const PageLayout& Layout();

    bool Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) override;

    // IPrivateProcess
    void OnProcessProgress(const std::string& processId, int32_t done, int32_t total) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override;

    void cmdChange_Click();
    void cmdAddrReset_Click();
    void cmdCancel_Click();

    const com::Variant& keptAddress() const { return keptAddress_; }
    const com::Variant& keptNewAddress() const { return keptNewAddress_; }
    const std::shared_ptr<PXKRT02::ITransferGroup>& transferGroup() const { return TransferGroup(); }

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void ValidateParametersCtl() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    void UpdateAddressProtection();
    void KeepAddresses();
    void GateCommands();

    com::Variant keptAddress_;
    com::Variant keptNewAddress_;
    // The process whose reset write this page started and has not yet seen finish.
    std::string resetProcess_;
};

}  // namespace QDV730DTM
