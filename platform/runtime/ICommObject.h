#pragma once
// The runtime's communication object of an instance: start settings of the connection and the
// identity of the connected device. It raises ConnectionIsValidated once a connection to a
// device is up and its identity was read, and ConnectionEnded once a connection is gone.

#include <cstdint>
#include <string>

#include "platform/com/Event.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace PXKRT02 {

struct ICommObject : virtual com::Object {
    virtual bool StartFlag() const = 0;
    virtual void StartFlag(bool value) = 0;
    virtual int32_t StartMode() const = 0;
    virtual void StartMode(int32_t value) = 0;
    // Identity of the connected device (Empty / "" while none is connected).
    virtual com::Variant ConnectedManufacturerId() const = 0;
    virtual std::string ConnectedDeviceType() const = 0;
    // The flag is a cancel flag: raised with False; a handler that sets it True makes the
    // runtime end the connection.
    virtual com::Event<bool&>& ConnectionIsValidated() = 0;
    // A connection the runtime opened, or was opening, has ended, whatever ended it (a
    // disconnect, a cancelled device check, a refusal, an abort, a lost device): what shows the
    // connection follows it.
    virtual com::Event<>& ConnectionEnded() = 0;
};

}  // namespace PXKRT02
