#pragma once
// Device information of a device type manager.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmInformation : virtual com::Object {
    // The DtmInfo document of the device type.
    virtual std::string GetInformation() = 0;
};

}  // namespace FDT
