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
#include <string>
#include <vector>

#include "host/BusLog.h"
#include "host/ExchangeRecord.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/CommunicationDocuments.h"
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

    // Opens a record of the exchanges from now on; it stays open while the caller holds it and
    // until the next one opens. With none open the channel keeps nothing of its exchanges.
    std::shared_ptr<const ExchangeRecord> openRecord();
    // Whether an answer is still on its way, and the clock's time of the latest request or answer.
    bool awaitingAnswer() const { return pending_ > 0; }
    int64_t lastActivity() const { return lastActivity_; }
    // The frame's patience: an answer that has not come this long after its request is given up
    // on, and the connection ends as if the frame had aborted it.
    int64_t answerBound() const { return kAnswerBoundMs; }

    const std::shared_ptr<SimulatedDevice>& device() const { return device_; }
    size_t connectionCount() const { return links_.size(); }

    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override;
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override;
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override;
    bool Abort(const std::string& communicationReference) override;
    // The frame stops waiting for the device: every connection ends at once, its owner told with
    // OnAbort under the connection's communication reference, and answers still on their way
    // are abandoned.
    void abortAll();
    std::string GetSupportedProtocols() override;
    std::optional<int> DeviceBusAddress() override;
    std::optional<FDT::ConnectedIdentity> ConnectedDevice(const std::string& communicationReference) override;

  private:
    using Exchange = ExchangeRecord::Exchange;
    struct Link;
    using LinkPtr = std::shared_ptr<Link>;

    ui::Scheduler& scheduler() const;
    bool fdtOnly() const;
    // The shape the channel's answers are written in.
    FDT::Shape shape() const;
    // The text of a transaction's answer: response in the channel's shape, or, where the channel
    // writes failures inside the response, the response to request on the connection of reference
    // holding the failure.
    std::string transactionAnswer(const FDT::CommunicationDocument& response, const FDT::CommunicationDocument& request,
                                  const std::string& reference) const;
    LinkPtr find(const std::string& reference) const;
    // Ends the link: it is known no more, and the device is let go when no link is left.
    void close(const LinkPtr& link);
    using Call = std::function<void(FDT::IFdtCommunicationEvents&)>;
    // Delivers call delay ms later (the device's answer delay) and settles exchange then. An
    // answer later than the bound is given up on instead: the link ends and its owner gets
    // givenUp (none: OnAbort under the link's communication reference).
    void deliver(const LinkPtr& link, int64_t delay, Call call, std::optional<size_t> exchange = std::nullopt,
                 Exchange::Outcome outcome = Exchange::Outcome::Answered, Call givenUp = {});
    // Notes an exchange of link, waiting for its answer; its number, counted over the channel's life.
    size_t note(Exchange exchange, const LinkPtr& link);
    // The exchange's answer has come (or will not; waitedMs: how long the frame waited): it waits
    // no more, and the open record says what became of it.
    void settle(const LinkPtr& link, size_t exchange, Exchange::Outcome outcome, int64_t waitedMs = 0);
    // The exchanges of link still waiting for their answer get none.
    void dropPending(const LinkPtr& link, Exchange::Outcome outcome);
    void giveUp(const LinkPtr& link, size_t exchange, Call givenUp);

    std::shared_ptr<SimulatedDevice> device_;
    ui::Scheduler* scheduler_;
    std::shared_ptr<BusLog> log_;
    std::map<std::string, LinkPtr> links_;  // by communication reference
    std::map<std::string, FDT::ConnectedIdentity> identities_;
    std::weak_ptr<ExchangeRecord> record_;  // the open record
    size_t exchanges_ = 0;                  // exchanges asked for so far: the next one's number
    size_t pending_ = 0;                    // of them still waiting for their answer
    int64_t lastActivity_ = 0;
    uint64_t nextReference_ = 1;
};

}  // namespace host
