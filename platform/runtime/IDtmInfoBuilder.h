#pragma once
// The device information document of the instance: XMLData/DTMInformation.xml under the
// context's DataPath, as written. It keeps the placeholders "PathToDeviceIcon" and
// "PathToGSDFile" and its "$(key)" text references for the caller to fill in.

#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IDtmInfoBuilder : virtual com::Object {
    // Raises com::Error 53 when the file is missing, 13 when it does not parse or its root is
    // not FDT.
    virtual std::string Build(const IDTMContextPtr& context) = 0;
};

}  // namespace PXKRT02
