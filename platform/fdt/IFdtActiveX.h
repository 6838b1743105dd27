#pragma once
// The frame's side of a hosted page: a page may ask to be closed.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFdtActiveX : virtual com::Object {
    // Asks the frame to close the page of the invoke id; False when it will not.
    virtual bool RequestCloseGUI(const std::string& invokeId) = 0;
};

}  // namespace FDT
