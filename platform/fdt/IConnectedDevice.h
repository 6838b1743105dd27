#pragma once
// Not an FDT interface: what the frame stand-in's channel tells of the device it leads to. A
// connect response carries no identity, so a runtime that wants to check the device asks the
// channel; a channel without this interface leaves the identity unknown and the bus address to
// the DTM.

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
