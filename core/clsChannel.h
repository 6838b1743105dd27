#pragma once
// One process-data channel of the device as the frame sees it (IFdtChannel) and as the
// runtime keeps it (IPrivateChannel). The channel's description is a PROFIBUS channel-parameter
// record; the runtime persists the channel, so the channel's own persistence does nothing.

#include <memory>
#include <string>

#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IProfibusChannelParameter.h"

namespace QDV730DTM {

// Protocol id of PROFIBUS DP/V1, the protocol of every channel.
inline constexpr const char* kProfibusDPV1ProtocolId = "036D1497-387B-11D4-86E1-00E0987270B9";

class clsChannel : public FDT::IFdtChannel, public PXKRT02::IPrivateChannel {
  public:
    clsChannel();

    std::string typeName() const override { return "clsChannel"; }
    const com::MemberTable* members() const override;

    bool Active() const override { return active_; }
    void Active(bool value) override { active_ = value; }
    // The channel's record: the same object for the channel's life.
    const std::shared_ptr<PXKRT02::IProfibusChannelParameter>& ProfibusChannelParameter() const { return record_; }

    // IPrivateChannel
    std::shared_ptr<PXKRT02::IChannels> Parent() const override { return parent_.lock(); }
    void Parent(const std::shared_ptr<PXKRT02::IChannels>& value) override { parent_ = value; }
    std::string ChannelId() const override;
    void ChannelId(const std::string& value) override;
    std::string ProtocolId() const override { return kProfibusDPV1ProtocolId; }
    bool InitNew(const PXKRT02::IDTMContextPtr& context) override { return true; }
    bool ReadFromPropBag(com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context) override { return true; }
    bool WriteToPropBag(com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context) override { return true; }
    bool ReadFromChannelParameter(const com::ObjectPtr& parameter, const PXKRT02::IDTMContextPtr& context) override {
        return false;
    }
    bool WriteToChannelParameter(const com::ObjectPtr& parameter, const PXKRT02::IDTMContextPtr& context) override {
        return false;
    }

    // IFdtChannel
    // Raises when the channel is in no collection yet (it has no context).
    std::string GetChannelPath() override;
    // The record as a channel-parameter document, whatever the arguments; "" without context.
    std::string GetChannelParameters(const std::string& parameterPath, const std::string& protocolId) override;
    // Takes every item of a document for this channel; False, nothing changed, for another
    // protocol, another channel or a document the record cannot read.
    bool SetChannelParameters(const std::string& parameterPath, const std::string& protocolId,
                              const std::string& xml) override;

    // Takes all items of source into the channel's record.
    void CopyChannelParameter(const PXKRT02::IProfibusChannelParameter& source);

  private:
    PXKRT02::IDTMContextPtr context() const;

    bool active_ = true;
    std::shared_ptr<PXKRT02::IProfibusChannelParameter> record_;
    // The collection holds the channel, so the channel must not hold the collection.
    std::weak_ptr<PXKRT02::IChannels> parent_;
};

}  // namespace QDV730DTM
