#pragma once
// Services around the device shared by the DTM object, the data model and the service pages:
// the confirmed factory reset, the accepted device types and the pause after certain writes.

#include <memory>
#include <string>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// Asks the user to confirm the command the caller has put into "PHYS/FACTORY_RESET", then
// writes it and reads the diagnosis back on the caller's transfer group. The outcome reaches
// callback; a run that cannot start is shown to the user. Returns the process id of the run that
// carries the write, "" when none was started (No, busy group, no connection, failed start).
std::string AcknowledgeFactoryReset(const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                                    const PXKRT02::IDTMContextPtr& context,
                                    const std::shared_ptr<PXKRT02::ITransferGroup>& group);

// True when the device check is off or deviceType matches an entry of the supported list
// (an entry ending in "*" is a prefix). Exact and case-sensitive.
bool IsDeviceTypeSupported(const std::string& deviceType);

// Holds the thread for [TimeCritical] DownloadWriteDelay seconds (at most 6) on the monotonic
// clock; no wait when the setting is missing, not a number, or 0 or less.
void WaitDownloadWriteDelay();

}  // namespace QDV730DTM
