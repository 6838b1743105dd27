#pragma once
// The runtime's view of one process-data channel of the DTM.

#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IPrivateChannel : virtual com::Object {
    // The channel collection that holds the channel; nullptr until it is added.
    virtual std::shared_ptr<IChannels> Parent() const = 0;
    virtual void Parent(const std::shared_ptr<IChannels>& value) = 0;
    virtual std::string ChannelId() const = 0;
    virtual void ChannelId(const std::string& value) = 0;
    // True while the channel carries data in the current configuration.
    virtual bool Active() const = 0;
    virtual void Active(bool value) = 0;
    virtual std::string ProtocolId() const = 0;

    virtual bool InitNew(const IDTMContextPtr& context) = 0;
    virtual bool ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) = 0;
    virtual bool WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) = 0;
    virtual bool ReadFromChannelParameter(const com::ObjectPtr& parameter, const IDTMContextPtr& context) = 0;
    virtual bool WriteToChannelParameter(const com::ObjectPtr& parameter, const IDTMContextPtr& context) = 0;
};

}  // namespace PXKRT02
