#pragma once
// The reset page: the physical block's factory reset, warm start and bus address reset, the
// converter's instrument reset, totalizer reset and error acknowledgement, each confirmed, and
// a read button for each of the two tabs. A confirmed address reset that the device took sets
// the DTM's bus address to 126.

#include <cstdint>
#include <string>

#include "pages/common/DeviceWritePage.h"

namespace QDV730DTM {

class ctlReset : public DeviceWritePage {
  public:
    ctlReset();
    static const PageLayout& Layout();

    void OnProcessFinished(const std::string& processId, int32_t result) override;

  protected:
    void InitControls() override;
    void LockStateChangedCtl(bool enabled) override;

  private:
    // A command of "PHYS/FACTORY_RESET", confirmed and sent by the shared factory-reset service.
    void PhysicalCommand(const char* procedure, int16_t value, bool addressReset);
    // A command of the converter's reset parameter.
    void TransferQDV(const char* procedure, int16_t value);
    void cmdRead_Click(int16_t index);
    void ReadCM();
    void ReadQDV();
    void GateButtons();

    bool m_AddressResetPending = false;
};

}  // namespace QDV730DTM
