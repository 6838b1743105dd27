#pragma once
// A frame's channel as another FDT frame gives it: the FDT interfaces and nothing else, in front
// of a channel that does the work (the frame stand-in's, whose own identity interface stays
// hidden behind this one). Like such a frame it knows each connection by the communication
// reference of its connect response, and it can abort the open connection from its side, by
// that reference, after a number of transactions.

#include <memory>
#include <optional>
#include <string>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/ui/Scheduler.h"

namespace testsupport {

class FdtOnlyChannel : public FDT::IFdtCommunication {
  public:
    explicit FdtOnlyChannel(std::shared_ptr<FDT::IFdtCommunication> inner)
        : inner_(std::move(inner)), relay_(std::make_shared<Relay>()) {}

    std::string typeName() const override { return "FdtOnlyChannel"; }

    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override {
        relay_->target = callback;
        return inner_->ConnectRequest(relay_, systemTag, invokeId, request);
    }
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override {
        return inner_->DisconnectRequest(invokeId, request);
    }
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override {
        const bool accepted = inner_->TransactionRequest(invokeId, request);
        if (accepted && abortAfter_ && --*abortAfter_ == 0) {
            abortAfter_.reset();
            // After the call, as the frame's own user would, while the answer is under way.
            std::weak_ptr<FdtOnlyChannel> self = std::dynamic_pointer_cast<FdtOnlyChannel>(shared_from_this());
            ui::Scheduler::current().post([self] {
                if (auto channel = self.lock()) channel->abortFromFrame();
            });
        }
        return accepted;
    }
    bool Abort(const std::string& communicationReference) override { return inner_->Abort(communicationReference); }
    std::string GetSupportedProtocols() override { return inner_->GetSupportedProtocols(); }

    // The frame ends the open connection after that many more transactions it has taken.
    void abortAfter(int transactions) { abortAfter_ = transactions; }
    bool abortFromFrame() { return !relay_->reference.empty() && inner_->Abort(relay_->reference); }
    // The reference of the open connection ("" when none) and what the DTM was told of aborts.
    const std::string& reference() const { return relay_->reference; }
    const std::vector<std::string>& aborts() const { return relay_->aborts; }

  private:
    // Sees the responses on their way to the DTM, as the frame that sent them knows them.
    struct Relay : FDT::IFdtCommunicationEvents {
        void OnAbort(const std::string& communicationReference) override {
            aborts.push_back(communicationReference);
            if (communicationReference == reference) reference.clear();
            if (auto t = target.lock()) t->OnAbort(communicationReference);
        }
        void OnConnectResponse(const std::string& invokeId, const std::string& response) override {
            auto doc = FDT::tryParseCommunicationDocument(response);
            if (doc && doc->kind == FDT::DocumentKind::ConnectResponse) reference = doc->communicationReference;
            if (auto t = target.lock()) t->OnConnectResponse(invokeId, response);
        }
        void OnDisconnectResponse(const std::string& invokeId, const std::string& response) override {
            reference.clear();
            if (auto t = target.lock()) t->OnDisconnectResponse(invokeId, response);
        }
        void OnTransactionResponse(const std::string& invokeId, const std::string& response) override {
            if (auto t = target.lock()) t->OnTransactionResponse(invokeId, response);
        }
        std::weak_ptr<FDT::IFdtCommunicationEvents> target;
        std::string reference;
        std::vector<std::string> aborts;
    };

    std::shared_ptr<FDT::IFdtCommunication> inner_;
    std::shared_ptr<Relay> relay_;
    std::optional<int> abortAfter_;
};

}  // namespace testsupport
