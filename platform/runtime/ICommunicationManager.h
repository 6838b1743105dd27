#pragma once
// The instance's link to the frame's communication: connection, the transactions of running
// processes, the responses coming back and the disconnect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// The result a process reports through OnProcessFinished.
namespace processresult {
inline constexpr int32_t Success = 0;
inline constexpr int32_t RequestFailed = 1;   // a request got an error answer or no usable answer
inline constexpr int32_t NotConnected = 2;    // no frame communication, or no connection was made
inline constexpr int32_t Cancelled = 3;       // cancelled, or ended by a disconnect or Terminate
inline constexpr int32_t ConnectionLost = 4;  // the frame aborted the connection meanwhile
inline constexpr int32_t DeviceRejected = 5;  // the device check ended the connection
}  // namespace processresult

// The communication-error field of an element's status flags, set by the runtime when the
// element's request got no usable answer and cleared by the next answer it gets.
namespace commerror {
inline constexpr int32_t Mask = 0xF0000;
inline constexpr int32_t NoResponse = 0x10000;   // connection lost, or the frame refused the request
inline constexpr int32_t BadResponse = 0x20000;  // malformed answer, or one the data model refused
}  // namespace commerror

// The device-error field of an element's status flags: the data model's verdict on the last
// answer, an error the device reported or data that did not decode.
namespace deviceerror {
inline constexpr int32_t Mask = 0xF00000;
}  // namespace deviceerror

// The transactions a process's run sent: their numbers (its requests, their retries and the
// read-backs their answers brought), ascending, and those whose answers came but could not be read,
// with why. A transaction goes to the frame under its number in decimal as its invoke id; numbers
// only grow, so no two transactions of any instance share one.
struct SentTransactions {
    std::vector<uint64_t> numbers;
    std::vector<CommandReport::Unread> unread;
};

struct ICommunicationManager : virtual com::Object {
    // The frame's IFdtCommunication (nullptr: none).
    virtual com::ObjectPtr FrameCommunication() const = 0;
    virtual void FrameCommunication(const com::ObjectPtr& value) = 0;
    // True while a connection is open or being opened or closed.
    virtual bool IsActive() const = 0;
    // True while a device is connected.
    virtual bool IsConnected() const = 0;
    // Ends every process and drops the connection at once; False when that failed.
    virtual bool Terminate() = 0;
    // Starts closing the connection; the callback gets OnProcessFinished with processId.
    virtual bool StartDisconnect(const std::string& processId, const std::shared_ptr<IPrivateProcess>& callback) = 0;
    // True when the frame's communication must be released explicitly (Release).
    virtual bool NeedsRelease() const = 0;
    virtual void Release() = 0;
    // Numeric settings given by the data model when it creates its model.
    virtual int32_t FirstOption() const = 0;
    virtual void FirstOption(int32_t value) = 0;
    virtual int32_t SecondOption() const = 0;
    virtual void SecondOption(int32_t value) = 0;

    // Responses of the frame (IFdtCommunicationEvents), matched to their requests by invoke id;
    // an abort names the connection by its communication reference (or by one of our invoke ids).
    virtual void OnAbort(const std::string& communicationReference) = 0;
    virtual void OnConnectResponse(const std::string& invokeId, const std::string& response) = 0;
    virtual void OnDisconnectResponse(const std::string& invokeId, const std::string& response) = 0;
    virtual void OnTransactionResponse(const std::string& invokeId, const std::string& response) = 0;

    // The write request of a process goes out with the data its element holds now, whatever the
    // element holds when it is sent (a command value that a later command of the element replaces
    // meanwhile). False when no data could be built: the write is then built as it is sent.
    virtual bool HoldWriteData(const std::shared_ptr<IDataExchangeRequest>& request) = 0;
    // The requests of a process since its connection was opened, in the order they were added.
    virtual std::vector<std::shared_ptr<IDataExchangeRequest>> GetProcessRequests(
        const std::string& processId) const = 0;
    // The transactions the last run of a process sent (a run under way: so far).
    virtual SentTransactions GetProcessTransactions(const std::string& processId) const = 0;
};

}  // namespace PXKRT02
