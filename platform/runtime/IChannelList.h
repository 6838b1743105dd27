#pragma once
// The channels of an instance as the frame sees them.

#include <cstdint>
#include <memory>

#include "platform/com/Object.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IChannelList : virtual com::Object {
    virtual int32_t Count() const = 0;
    // Channel number index, from 1; another index raises com::Error 9.
    virtual std::shared_ptr<FDT::IFdtChannel> Item(int32_t index) const = 0;
};

}  // namespace PXKRT02
