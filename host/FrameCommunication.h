#pragma once
// The frame's communication channel: PROFIBUS DP-V1 to a simulated device. Requests and
// responses are the documents of platform/fdt/CommunicationDocuments.h. A request call only
// says whether it was accepted (false for a malformed document or an unknown connection); its
// response is delivered through the caller's IFdtCommunicationEvents from the scheduler's loop,
// after the call has returned, later by the device's answer delay.
//
// A device that falls silent answers the pending transaction with the error "deviceLost",
// then the connection ends with OnAbort under its communication reference, as does Abort.
//
// Beside the FDT interfaces the channel tells the DTM the device's address and identity
// (FDT::IConnectedDevice), a shortcut an FDT frame's channel does not offer; the device image
// option "channel fdt-only" makes it tell nothing there, so the DTM goes the FDT way.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/BusLog.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/IConnectedDevice.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/ui/Scheduler.h"

namespace host {

// How long the frame waits for one answer of the device before it gives up on the connection.
inline constexpr int64_t kAnswerBoundMs = 120 * 1000;

class FrameCommunication : public FDT::IFdtCommunication, public FDT::IConnectedDevice {
  public:
    // scheduler: the loop that delivers the responses; nullptr takes the current loop.
    explicit FrameCommunication(std::shared_ptr<SimulatedDevice> device, ui::Scheduler* scheduler = nullptr);

    std::string typeName() const override { return "FrameCommunication"; }

    void setBusLog(std::shared_ptr<BusLog> log) { log_ = std::move(log); }

    // One exchange with the device as the channel saw it: a connection asked for or a
    // transaction, and what became of it once its answer came (or did not).
    struct Exchange {
        enum class Kind { Connect, Read, Write };
        enum class Outcome {
            Pending,   // the answer is still on its way
            Answered,  // answered without an error (a connection: opened)
            Busy,      // answered busy (0xC2)
            Error,     // answered with another DP-V1 error (a connection: refused)
            Lost,      // the device fell silent
            TimedOut,  // no answer within the answer bound: the frame gave up on the connection
            Dropped,   // the connection ended before the answer came
        };
        Kind kind = Kind::Read;
        uint8_t slot = 0, index = 0;
        Outcome outcome = Outcome::Pending;
        uint8_t errorCode = 0;
        std::string reason;    // a refused connection's
        int64_t sentAt = 0;    // on the channel's clock
        int64_t waitedMs = 0;  // TimedOut: how long the frame waited

        bool answered() const { return outcome == Outcome::Answered; }
        // "read slot 0 index 34", "the connection"
        std::string what() const;
        // Why it was not answered: "the device was busy", "the device did not answer within 120 s" ...
        std::string why() const;
        // Both in one: "read slot 0 index 34: the device was lost", "the device refused the connection (...)"
        std::string describe() const;
    };
    // The exchanges since the last clearRecord, in the order asked: the newest kKeptExchanges at
    // least, so that a channel that lives long does not grow without end.
    static constexpr size_t kKeptExchanges = 1 << 16;
    std::span<const Exchange> exchanges() const { return exchanges_; }
    // Exchanges are numbered from 0 over the channel's life: the number the next one gets, and
    // those from a number on that are still kept.
    size_t exchangeCount() const { return firstExchange_ + exchanges_.size(); }
    std::span<const Exchange> exchangesSince(size_t number) const;
    // What a run of exchanges came to. A transaction counts once, by its last try: a busy answer
    // that a later try overcame is no failure.
    struct Tally {
        std::vector<const Exchange*> unanswered;  // in the order asked, connections among them
        int transactions = 0;                     // reads and writes
        int answered = 0;
        int writes = 0;  // writes answered
    };
    static Tally tally(std::span<const Exchange> exchanges);
    void clearRecord();
    // Whether an answer is still on its way, and the clock's time of the latest request or answer.
    bool awaitingAnswer() const { return pending_ > 0; }
    int64_t lastActivity() const { return lastActivity_; }
    // The frame's patience: an answer that has not come this long after its request is given up
    // on, and the connection ends as if the frame had aborted it.
    void setAnswerBound(int64_t ms) { answerBoundMs_ = ms; }
    int64_t answerBound() const { return answerBoundMs_; }

    const std::shared_ptr<SimulatedDevice>& device() const { return device_; }
    size_t connectionCount() const { return links_.size(); }

    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override;
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override;
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override;
    bool Abort(const std::string& communicationReference) override;
    // The frame gives up on the device: every connection ends at once, its owner told with
    // OnAbort under the connection's communication reference, and answers still on their way
    // are dropped.
    void abortAll();
    std::string GetSupportedProtocols() override;
    std::optional<int> DeviceBusAddress() override;
    std::optional<FDT::ConnectedIdentity> ConnectedDevice(const std::string& communicationReference) override;

  private:
    struct Link;
    using LinkPtr = std::shared_ptr<Link>;

    ui::Scheduler& scheduler() const;
    bool fdtOnly() const;
    LinkPtr find(const std::string& reference) const;
    void close(const std::string& reference);
    using Call = std::function<void(FDT::IFdtCommunicationEvents&)>;
    // Delivers call after the device's answer delay and settles exchange then. An answer later
    // than the bound is given up on instead: the link ends and its owner gets givenUp (none:
    // OnAbort under the link's communication reference).
    void deliver(const LinkPtr& link, Call call, std::optional<size_t> exchange = std::nullopt,
                 Exchange::Outcome outcome = Exchange::Outcome::Answered, Call givenUp = {});
    // Records an exchange of link; its number, counted over the channel's life.
    size_t note(Exchange exchange, const LinkPtr& link);
    // The exchange's outcome, when it is still recorded and pending.
    void settle(const LinkPtr& link, size_t exchange, Exchange::Outcome outcome);
    // The exchanges of link still waiting for their answer get none.
    void dropPending(const LinkPtr& link, Exchange::Outcome outcome);
    void giveUp(const LinkPtr& link, size_t exchange, Call givenUp);

    std::shared_ptr<SimulatedDevice> device_;
    ui::Scheduler* scheduler_;
    std::shared_ptr<BusLog> log_;
    std::map<std::string, LinkPtr> links_;  // by communication reference
    std::map<std::string, FDT::ConnectedIdentity> identities_;
    std::vector<Exchange> exchanges_;
    size_t firstExchange_ = 0;  // the number of exchanges_[0]
    size_t pending_ = 0;
    int64_t lastActivity_ = 0;
    int64_t answerBoundMs_ = kAnswerBoundMs;
    uint64_t nextReference_ = 1;
};

}  // namespace host
