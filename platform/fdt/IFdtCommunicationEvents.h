#pragma once
// Responses of the frame's communication, delivered after the request call has returned.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFdtCommunicationEvents : virtual com::Object {
    // The connection of that communication reference has ended.
    virtual void OnAbort(const std::string& communicationReference) = 0;
    virtual void OnConnectResponse(const std::string& invokeId, const std::string& response) = 0;
    virtual void OnDisconnectResponse(const std::string& invokeId, const std::string& response) = 0;
    virtual void OnTransactionResponse(const std::string& invokeId, const std::string& response) = 0;
};

}  // namespace FDT
