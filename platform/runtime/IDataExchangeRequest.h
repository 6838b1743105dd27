#pragma once
// One request of a process (transfer group run, upload, download), kept for its callbacks.

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IDataExchangeRequest : virtual com::Object {
    // The element read or written; nullptr when it was dropped.
    virtual IPrivateDataElementPtr Element() const = 0;
    virtual bool IsWriteRequest() const = 0;
    // True when the request got no response or an error response.
    virtual bool HasFailed() const = 0;
    // True once the request of the process's last run went out to the frame's communication.
    virtual bool WasSent() const = 0;
    // True when its answer came but could not be read (it has failed too): what the device did
    // with it is unknown.
    virtual bool AnswerUnread() const = 0;
};

}  // namespace PXKRT02
