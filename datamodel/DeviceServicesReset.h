#pragma once
// The device service that needs the data model's elements: the confirmed factory reset. The
// other device services are in core/DeviceServices.h.

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/CommandRun.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// Asks the user to confirm the command the caller has put into "PHYS/FACTORY_RESET", then
// writes it and reads the diagnosis back on the caller's transfer group, as every confirmed
// command is sent and reported (TransferOnce, core/TransferOnce.h). The outcome reaches callback;
// a run that cannot start is shown to the user. Returns the run that carries the write (its id
// the group's process id), none when none was started (No, busy group, no connection, failed
// start); the caller keeps it until the group's run ends.
[[nodiscard]] std::optional<PXKRT02::CommandRun> AcknowledgeFactoryReset(
    const std::shared_ptr<PXKRT02::IPrivateProcess>& callback, const PXKRT02::IDTMContextPtr& context,
    const std::shared_ptr<PXKRT02::ITransferGroup>& group);

}  // namespace QDV730DTM
