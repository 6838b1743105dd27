#pragma once
// Services of the frame's project around an instance.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFrameContainer : virtual com::Object {
    // Asks the frame to save the instance with its project; True when it did.
    virtual bool SaveRequest(const std::string& systemTag) = 0;
};

}  // namespace FDT
