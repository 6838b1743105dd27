#pragma once
// Not an FDT interface: what the frame stand-in's channel tells of the device it leads to, a
// shortcut. A connect response carries no identity: where the channel does not offer this
// interface (an FDT frame's does not) or does not know the answer, the runtime asks the device
// itself, and the bus address is the DTM's.

#include <optional>
#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct ConnectedIdentity {
    std::string manufacturerId;  // decimal; "" when the device holds none
    std::string deviceType;      // as the device holds it, blanks included
};

struct IConnectedDevice : virtual com::Object {
    // The address the device answers at, as the frame's topology holds it; nullopt when unknown.
    virtual std::optional<int> DeviceBusAddress() = 0;
    // nullopt for a reference that names no open connection.
    virtual std::optional<ConnectedIdentity> ConnectedDevice(const std::string& communicationReference) = 0;
};

}  // namespace FDT
