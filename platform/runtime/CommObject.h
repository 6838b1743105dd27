#pragma once
// The runtime's communication object of an instance (see ICommObject.h). The communication
// manager fills in the identity of the connected device and raises ConnectionIsValidated.
//
// The identity is what the frame's channel tells of the device or, where it tells nothing, what
// the device's physical block holds: the manufacturer id as decimal text (the same form as the
// device-type documents' ids) and the device type as the device holds it (blanks kept).

#include <string>

#include "platform/runtime/ICommObject.h"

namespace PXKRT02 {

class CommObject : public ICommObject {
  public:
    std::string typeName() const override { return "CommObject"; }

    bool StartFlag() const override { return startFlag_; }
    void StartFlag(bool value) override { startFlag_ = value; }
    int32_t StartMode() const override { return startMode_; }
    void StartMode(int32_t value) override { startMode_ = value; }
    com::Variant ConnectedManufacturerId() const override { return manufacturerId_; }
    std::string ConnectedDeviceType() const override { return deviceType_; }
    com::Event<bool&>& ConnectionIsValidated() override { return validated_; }
    com::Event<>& ConnectionEnded() override { return ended_; }

    // The manager's side.
    void SetConnectedDevice(com::Variant manufacturerId, std::string deviceType);
    void ClearConnectedDevice();
    // Raises ConnectionIsValidated with the flag False; true when a handler cancelled.
    bool RaiseConnectionIsValidated();
    void RaiseConnectionEnded() { ended_.raise(); }

  private:
    bool startFlag_ = false;
    int32_t startMode_ = 0;
    com::Variant manufacturerId_;
    std::string deviceType_;
    com::Event<bool&> validated_;
    com::Event<> ended_;
};

}  // namespace PXKRT02
