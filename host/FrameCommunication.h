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

#include "host/BusLog.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/IConnectedDevice.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/ui/Scheduler.h"

namespace host {

class FrameCommunication : public FDT::IFdtCommunication, public FDT::IConnectedDevice {
  public:
    // scheduler: the loop that delivers the responses; nullptr takes the current loop.
    explicit FrameCommunication(std::shared_ptr<SimulatedDevice> device, ui::Scheduler* scheduler = nullptr);

    std::string typeName() const override { return "FrameCommunication"; }

    void setBusLog(std::shared_ptr<BusLog> log) { log_ = std::move(log); }

    // What the channel saw, so that a frame can say why a transfer failed.
    struct Record {
        int transactions = 0;  // transaction requests taken
        int answered = 0;      // of those, answered without an error
        std::string fault;     // the latest fault, "" when none: "the device was busy ..."
        bool lost = false;     // the device fell silent
        int unanswered = 0;    // transactions lost and connections refused
    };
    const Record& record() const { return record_; }
    void clearRecord() { record_ = {}; }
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
    void deliver(const LinkPtr& link, std::function<void(FDT::IFdtCommunicationEvents&)> call);

    std::shared_ptr<SimulatedDevice> device_;
    ui::Scheduler* scheduler_;
    std::shared_ptr<BusLog> log_;
    std::map<std::string, LinkPtr> links_;  // by communication reference
    std::map<std::string, FDT::ConnectedIdentity> identities_;
    Record record_;
    uint64_t nextReference_ = 1;
};

}  // namespace host
