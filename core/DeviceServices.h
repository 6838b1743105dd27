#pragma once
// Services around the device shared by the DTM object, the data model and the service pages:
// the accepted device types and the pause after certain writes. The confirmed factory reset is a
// page's device write (pages/common/DeviceWrite.h).

#include <memory>
#include <string>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// True when the device check is off or deviceType matches an entry of the supported list
// (an entry ending in "*" is a prefix). Exact and case-sensitive.
bool IsDeviceTypeSupported(const std::string& deviceType);

// Holds the thread for [TimeCritical] DownloadWriteDelay seconds (at most 6) on the monotonic
// clock; no wait when the setting is missing, not a number, or 0 or less.
void WaitDownloadWriteDelay();

}  // namespace QDV730DTM
