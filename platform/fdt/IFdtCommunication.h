#pragma once
// The frame's communication channel to the device. Requests return at once whether they were
// accepted; the responses arrive later through the IFdtCommunicationEvents given at connect.

#include <memory>
#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFdtCommunicationEvents;

struct IFdtCommunication : virtual com::Object {
    virtual bool ConnectRequest(const std::shared_ptr<IFdtCommunicationEvents>& callback, const std::string& systemTag,
                                const std::string& invokeId, const std::string& request) = 0;
    virtual bool DisconnectRequest(const std::string& invokeId, const std::string& request) = 0;
    virtual bool TransactionRequest(const std::string& invokeId, const std::string& request) = 0;
    // Aborts the connection of the communication reference (before the connect response, of the
    // connect request's invoke id); OnAbort follows with the reference.
    virtual bool Abort(const std::string& communicationReference) = 0;
    // The protocols the channel offers, as a document.
    virtual std::string GetSupportedProtocols() = 0;
};

}  // namespace FDT
