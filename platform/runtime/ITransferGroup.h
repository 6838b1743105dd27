#pragma once
// A batch of element reads and writes that a page (or a service routine) builds and runs on its
// own connection. Runs are reported to the IPrivateProcess callback given to the execution.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// Results of the group's calls besides 0 (success).
namespace groupresult {
inline constexpr int32_t Failed = 1;        // no context, no element, or the group is not open
inline constexpr int32_t NotConnected = 2;  // no frame communication, or the frame refused to connect
inline constexpr int32_t Busy = 6;          // a run of the group is still in progress
}  // namespace groupresult

struct ITransferGroup : virtual com::Object {
    virtual void Init(const IDTMContextPtr& context) = 0;
    // Nonzero while a run of the group is in progress.
    virtual int32_t IsBusy() const = 0;
    // Opens the group's connection; returns 0 on success, nonzero when it failed.
    virtual int32_t OpenConnection() = 0;
    // Queues a read (isWrite False) or write of the element; returns 0 when it was queued.
    virtual int32_t AddDataExchangeRequest(const IPrivateDataElementPtr& element, bool isWrite) = 0;
    // Runs the queued requests. repeat and keep are the caller's run options (a one-shot run
    // passes -1, -1; a cyclic poll 0, 0). Returns 0 when the run started; 6 when a run of the
    // group is still in progress (the requests stay queued); any other value is a failure.
    virtual int32_t ExecuteDataExchangeRequests(const std::shared_ptr<IPrivateProcess>& callback, int32_t repeat,
                                                int32_t keep) = 0;
    // Closes the connection and drops the queued requests; returns 0 on success.
    virtual int32_t CloseConnection() = 0;
    // Ends the group: closes its connection and forgets the context.
    virtual void Exit() = 0;
    // True when processId is one of the group's runs.
    virtual bool IsOwnProcess(const std::string& processId) const = 0;
    // The process id of the group's runs (fixed per group).
    virtual std::string ProcessId() const = 0;
};

}  // namespace PXKRT02
