#pragma once
// The simulation of one analog input block: the simulation record, the target and actual mode
// and the output. Read uploads the four records; Transfer writes the simulation and the target
// mode (and the output in manual mode) and reads the block mode back. The host re-targets the
// page by its BlockIndex and keeps the values read cyclically.

#include <string>
#include <vector>

#include "pages/common/NavigationPage.h"
#include "platform/runtime/IPrivateProcess.h"

namespace QDV730DTM {

class ctlSimuCh : public NavigationPage, public PXKRT02::IPrivateProcess {
  public:
    ctlSimuCh();
    static const PageLayout& Layout();

    // The records of an analog input block that Read uploads and the host reads, in order.
    static std::vector<std::string> SimulationElements(int16_t block);

    // IPrivateProcess
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override;

  protected:
    void InitControls() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    void cmdRead_Click();
    void cmdTransfer_Click();
    std::string blockPath() const;
};

}  // namespace QDV730DTM
