#pragma once
// The runtime's communication manager (see ICommunicationManager.h). It owns the one connection
// of an instance to its device and runs the processes of the instance on it: uploads, downloads,
// command writes and transfer-group runs. Processes queue in the order they were started; each
// sends its transactions one at a time, so one transaction is outstanding at any moment.
//
// The connection is made when a process needs it (or a transfer group opens it): a connect
// request to the frame, then the identity of the device into the communication object, then its
// ConnectionIsValidated event; a handler that sets the cancel flag (or fails) ends the connection
// and every waiting process. A connect response names no device: a channel that knows it says so
// (FDT::IConnectedDevice), else the device is asked over DP-V1, and a device that does not tell
// fails the connection. The connection stays up until StartDisconnect, Terminate, a frame
// communication change or the frame's abort, which names the connection by its communication
// reference (or by one of our invoke ids).
//
// Completions (OnProcessFinished, the processes' hooks) never run inside the call that started
// or cancelled the process: they come from the host's event loop (ui::Scheduler), or from the
// frame's response calls, which arrive there too.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/runtime/Exchange.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace FDT {
struct IFdtCommunication;
}

namespace PXKRT02 {

class CommObject;
class DataExchangeRequest;
class Transaction;

class CommunicationManager : public ICommunicationManager, public FDT::IFdtCommunicationEvents {
  public:
    CommunicationManager(const IDTMContextPtr& context, std::shared_ptr<ICommObject> commObject);
    ~CommunicationManager() override;

    std::string typeName() const override { return "CommunicationManager"; }

    com::ObjectPtr FrameCommunication() const override { return frame_; }
    void FrameCommunication(const com::ObjectPtr& value) override;
    bool IsActive() const override { return state_ != State::Disconnected; }
    bool IsConnected() const override { return state_ == State::Connected; }
    bool Terminate() override;
    bool StartDisconnect(const std::string& processId, const std::shared_ptr<IPrivateProcess>& callback) override;
    bool NeedsRelease() const override { return frame_ != nullptr; }
    void Release() override;
    // Kept for the data model; they do not change how the manager works.
    int32_t FirstOption() const override { return firstOption_; }
    void FirstOption(int32_t value) override { firstOption_ = value; }
    int32_t SecondOption() const override { return secondOption_; }
    void SecondOption(int32_t value) override { secondOption_ = value; }

    void OnAbort(const std::string& communicationReference) override;
    void OnConnectResponse(const std::string& invokeId, const std::string& response) override;
    void OnDisconnectResponse(const std::string& invokeId, const std::string& response) override;
    void OnTransactionResponse(const std::string& invokeId, const std::string& response) override;

    bool HoldWriteData(const std::shared_ptr<IDataExchangeRequest>& request) override;
    std::vector<std::shared_ptr<IDataExchangeRequest>> GetProcessRequests(const std::string& processId) const override;
    SentTransactions GetProcessTransactions(const std::string& processId) const override;

    // --- For the online process object and the transfer groups.
    using Requests = std::vector<std::shared_ptr<DataExchangeRequest>>;

    // What a process's run found beside its result: the parameters its reads' answers said the
    // device has no value for (each kept its value) or gave a value they cannot hold, and those
    // whose values kept the writes it passed over from going out, by reason.
    struct RunNotes {
        // The connection made for it and the transactions it sent, each with what became of it, in
        // the order asked.
        std::vector<Exchange> exchanges;
        std::vector<std::string> noValue;
        std::vector<std::string> unfit;
        std::vector<std::string> leftOutNoValue;
        std::vector<std::string> leftOutUnfit;
    };

    struct ProcessSpec {
        std::string id;
        Requests requests;
        std::shared_ptr<IPrivateProcess> callback;
        // finished runs before the callback's OnProcessFinished, progress after OnProcessProgress.
        std::function<void(int32_t result, const RunNotes& notes)> finished;
        std::function<void(int32_t done, int32_t total)> progress;
        bool online = false;  // counts for IOnlineProcess::IsBusy
        // An element without device address, or whose write the data model withholds, is passed
        // over, not failed.
        bool skipUnaddressed = false;
        // The requests belong to the process, not to the group list of its id (a one-shot run).
        bool consumeRequests = false;
    };
    // Queues a process; false (nothing queued) without a frame communication.
    bool StartProcess(ProcessSpec spec);
    bool IsProcessActive(const std::string& processId) const;
    bool HasOnlineProcess() const;
    // Ends a queued process with Cancelled; false when none of that id is queued.
    bool CancelProcess(const std::string& processId);
    // Makes the connection unless it is up or being made; false without a frame communication or
    // when the frame refused the connect request.
    bool OpenConnection();
    // The requests GetProcessRequests gives for a transfer group's process id.
    void SetProcessRequests(const std::string& processId, Requests requests);
    void DropProcessRequests(const std::string& processId);

  private:
    // Identifying: the frame has connected, the device's identity is being read.
    enum class State { Disconnected, Connecting, Identifying, Connected, Disconnecting };

    struct Step {
        IPrivateDataElementPtr element;
        bool isWrite = false;
        std::shared_ptr<DataExchangeRequest> request;  // nullptr for a follow-up
        // The transaction a write carries, built when its run started (HoldWriteData); nullptr:
        // built as it is sent.
        std::shared_ptr<Transaction> held;
    };
    struct Process;
    struct InFlight;
    struct Identification;
    using ProcessPtr = std::shared_ptr<Process>;
    // A process's requests, and the transactions its last finished run sent.
    struct Kept {
        std::string id;
        Requests requests;
        SentTransactions sent;
    };
    struct Waiter {
        std::string id;
        std::shared_ptr<IPrivateProcess> callback;
    };

    std::shared_ptr<FDT::IFdtCommunication> frameCommunication() const;
    std::shared_ptr<FDT::IFdtCommunicationEvents> eventsObject();
    std::string newInvokeId() const;

    void kick();
    void pump();
    void advance();
    bool connect();
    void connected(const std::optional<std::string>& manufacturerId, const std::string& deviceType);
    void readIdentity(uint8_t slot, uint8_t index);
    void identityAnswer(const std::string& response);
    void identificationFailed();
    std::shared_ptr<Transaction> build(const IPrivateDataElementPtr& element, bool isWrite, bool& raised,
                                       std::vector<FaultyValue>* withheld = nullptr) const;
    bool send(const ProcessPtr& p, const Step& s);
    bool transmit(InFlight f);
    void complete(const ProcessPtr& p, const Step& s, bool failed, int32_t commError);
    // What became of the transaction in flight, or of the connection asked for, in its process's
    // record (the connection: in the record of each process waiting for it).
    void settle(const InFlight& f, Exchange::Outcome outcome, uint8_t errorCode = 0, std::string reason = {});
    void settleConnection(Exchange::Outcome outcome, std::string reason = {});
    void announce(const IPrivateDataElementPtr& element);
    void setCommError(const IPrivateDataElementPtr& element, int32_t field, bool announceIt);
    // By value: the caller's pointer may be the queue's own entry, which these erase.
    void finishNow(ProcessPtr p, int32_t result);
    void finishLater(ProcessPtr p, int32_t result);
    void endQueued(int32_t result, bool later);
    void notify(const ProcessPtr& p, int32_t result);
    void sendDisconnect();
    void connectionEnded();
    void endDisconnect(int32_t result, bool later);
    void dropInFlight(bool markElements);
    void remember(const ProcessPtr& p);

    std::weak_ptr<IDTMContext> context_;
    std::shared_ptr<CommObject> commObject_;
    com::ObjectPtr frame_;
    std::shared_ptr<FDT::IFdtCommunication> fdt_;  // frame_ as the frame's communication
    int32_t firstOption_ = 0, secondOption_ = 0;

    State state_ = State::Disconnected;
    std::string connectInvokeId_, disconnectInvokeId_, reference_;
    int64_t connectSentMs_ = 0;      // on the loop's clock
    bool disconnectWanted_ = false;  // a disconnect waits for the connect response
    std::vector<Waiter> disconnectWaiters_;

    std::deque<ProcessPtr> queue_;
    std::unique_ptr<InFlight> inFlight_;
    std::unique_ptr<Identification> identification_;

    std::vector<Kept> groupRequests_;
    // Oldest first; a vector, so the slots are reused and the memory kept stays the same.
    std::vector<Kept> history_;

    Process* notifying_ = nullptr;  // the process whose OnProcessFinished runs

    bool kickPosted_ = false;
    bool pumping_ = false, pumpAgain_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace PXKRT02
