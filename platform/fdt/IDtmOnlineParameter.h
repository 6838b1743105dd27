#pragma once
// Online parameter transfers requested by the frame; their end is reported through IDtmEvents.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmOnlineParameter : virtual com::Object {
    virtual bool CancelAction(const std::string& invokeId) = 0;
    virtual bool DownloadRequest(const std::string& invokeId, const std::string& parameterPath) = 0;
    virtual bool UploadRequest(const std::string& invokeId, const std::string& parameterPath) = 0;
};

}  // namespace FDT
