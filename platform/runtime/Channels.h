#pragma once
// The channel collection of an instance. ChannelList gives the frame a view of the same
// channels, each as its IFdtChannel.

#include <map>
#include <vector>

#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"

namespace PXKRT02 {

class Channels : public IChannels {
  public:
    void Add(const std::shared_ptr<IPrivateChannel>& channel, const std::string& key = "",
             const com::Variant& before = {}) override;
    int32_t Count() const override { return static_cast<int32_t>(channels_.size()); }
    std::shared_ptr<IPrivateChannel> Item(int32_t index) const override;
    std::shared_ptr<IPrivateChannel> Find(const std::string& key) const override;
    void Clear() override;
    std::shared_ptr<IChannelList> ChannelList() override;
    IDTMContextPtr Context() const override { return context_.lock(); }
    void Context(const std::weak_ptr<IDTMContext>& context) override { context_ = context; }
    int32_t ChangedFlag() const override { return changedFlag_; }
    void ChangedFlag(int32_t flag) override { changedFlag_ = flag; }
    bool WriteToPropBag(com::PropertyBag& bag) override;
    bool ReadFromPropBag(com::PropertyBag& bag) override;
    std::string typeName() const override { return "Channels"; }

  private:
    std::vector<std::shared_ptr<IPrivateChannel>> channels_;
    std::map<std::string, std::shared_ptr<IPrivateChannel>> keys_;
    std::weak_ptr<IDTMContext> context_;
    int32_t changedFlag_ = 0;
};

}  // namespace PXKRT02
