#pragma once
// A process-data channel of an instance.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFdtChannel : virtual com::Object {
    // System tag of the instance, "/" and the channel id.
    virtual std::string GetChannelPath() = 0;
    // The channel-parameter document.
    virtual std::string GetChannelParameters(const std::string& parameterPath, const std::string& protocolId) = 0;
    // Replaces the channel's parameters from a document; False when it is refused.
    virtual bool SetChannelParameters(const std::string& parameterPath, const std::string& protocolId,
                                      const std::string& xml) = 0;
};

}  // namespace FDT
