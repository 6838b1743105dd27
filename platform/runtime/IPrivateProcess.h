#pragma once
// Callback of a process that the runtime runs for someone (upload, download, a transfer group's
// run, a command write, a disconnect).

#include <cstdint>
#include <string>

#include "platform/com/Object.h"

namespace PXKRT02 {

struct IPrivateProcess : virtual com::Object {
    // Progress: requests done so far and the total.
    virtual void OnProcessProgress(const std::string& processId, int32_t done, int32_t total) = 0;
    // The process ended; result 0 is success, anything else the runtime's failure code.
    virtual void OnProcessFinished(const std::string& processId, int32_t result) = 0;
};

}  // namespace PXKRT02
