#pragma once
// The channel collection of an instance, kept by its parameter collection.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IChannels : virtual com::Object {
    // Appends the channel and makes this collection its parent. key "" adds no key; a key
    // already used raises com::Error 457. before is accepted and has no effect.
    virtual void Add(const std::shared_ptr<IPrivateChannel>& channel, const std::string& key = "",
                     const com::Variant& before = {}) = 0;
    virtual int32_t Count() const = 0;
    // By number from 1; another number raises com::Error 9.
    virtual std::shared_ptr<IPrivateChannel> Item(int32_t index) const = 0;
    // By key; nullptr when none.
    virtual std::shared_ptr<IPrivateChannel> Find(const std::string& key) const = 0;
    virtual void Clear() = 0;
    // The list handed to the frame (the same channels).
    virtual std::shared_ptr<IChannelList> ChannelList() = 0;
    // The owning instance's context (nullptr once it is gone). The collection holds it weakly.
    virtual IDTMContextPtr Context() const = 0;
    virtual void Context(const std::weak_ptr<IDTMContext>& context) = 0;
    // Set to 1 when the frame changed a channel; what follows is up to the owner.
    virtual int32_t ChangedFlag() const = 0;
    virtual void ChangedFlag(int32_t flag) = 0;

    // Saves and loads each channel's active flag and channel-parameter document under
    // "Channel<n>" and "Channel<n>.Active", n counted from 1. Loading leaves ChangedFlag as it
    // was; a stored document a channel cannot take raises com::Error 321 (a damaged project) naming
    // the channel.
    virtual bool WriteToPropBag(com::PropertyBag& bag) = 0;
    virtual bool ReadFromPropBag(com::PropertyBag& bag) = 0;
};

}  // namespace PXKRT02
