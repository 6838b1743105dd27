#pragma once
// The process-data channels of a device type manager.

#include "platform/com/Object.h"

namespace FDT {

struct IDtmChannel : virtual com::Object {
    // The channel collection; its items offer IFdtChannel.
    virtual com::ObjectPtr GetChannels() = 0;
};

}  // namespace FDT
