#include "platform/runtime/CommObject.h"

namespace PXKRT02 {

void CommObject::SetConnectedDevice(com::Variant manufacturerId, std::string deviceType) {
    manufacturerId_ = std::move(manufacturerId);
    deviceType_ = std::move(deviceType);
}

void CommObject::ClearConnectedDevice() {
    manufacturerId_ = {};
    deviceType_.clear();
}

bool CommObject::RaiseConnectionIsValidated() {
    bool cancel = false;
    validated_.raise(cancel);
    return cancel;
}

}  // namespace PXKRT02
