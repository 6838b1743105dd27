#pragma once
// The frame's side of a device type manager: what an instance reports to the frame.

#include <cstdint>
#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmEvents : virtual com::Object {
    // The function list changed and should be asked for again.
    virtual void OnFunctionChanged(const std::string& systemTag) = 0;
    // Asks the frame to open the user interface of the function call document.
    virtual bool RequestOpenGUI(const std::string& systemTag, const std::string& functionCall) = 0;
    virtual void InvokedFunctionFinished(const std::string& invokeId, bool success) = 0;
    virtual void OnPreparedToRelease(const std::string& systemTag) = 0;
    virtual void OnPreparedToReleaseCommunication(const std::string& systemTag) = 0;
    // End of an upload or download requested through IDtmOnlineParameter.
    virtual void OnUploadFinished(const std::string& invokeId, bool success) = 0;
    virtual void OnDownloadFinished(const std::string& invokeId, bool success) = 0;
    // The instance's data set changed (saved state, values).
    virtual void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) = 0;
    // Progress of a long-running transfer, percent 0..100; show False hides it.
    virtual void OnProgress(const std::string& systemTag, const std::string& title, int32_t percent, bool show) = 0;
    virtual void OnErrorMessage(const std::string& systemTag, const std::string& message) = 0;
};

}  // namespace FDT
