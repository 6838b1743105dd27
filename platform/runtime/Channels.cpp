#include "platform/runtime/Channels.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/ProfibusChannelParameter.h"

namespace PXKRT02 {

namespace {

class ChannelListView : public IChannelList {
  public:
    explicit ChannelListView(std::shared_ptr<const IChannels> channels) : channels_(std::move(channels)) {}
    int32_t Count() const override { return channels_->Count(); }
    std::shared_ptr<FDT::IFdtChannel> Item(int32_t index) const override {
        return com::query<FDT::IFdtChannel>(channels_->Item(index));
    }
    std::string typeName() const override { return "ChannelList"; }
    // A frame reaches the list as any collection: late-bound Count and Item.
    const com::MemberTable* members() const override {
        using M = com::Members<ChannelListView>;
        static const com::MemberTable table{
            M::property("Count", 1, &ChannelListView::Count),
            M::method("Item", com::DispidValue,
                      [](ChannelListView& list, std::vector<com::Variant>& args) -> com::Variant {
                          if (args.empty()) throw com::Error(com::err::InvalidProcedureCall);
                          return com::Variant(com::ObjectPtr(list.Item(args[0].toLong())));
                      }),
        };
        return &table;
    }

  private:
    std::shared_ptr<const IChannels> channels_;
};

const char* kSource = "PXKRT02.Channels";

}  // namespace

void Channels::Add(const std::shared_ptr<IPrivateChannel>& channel, const std::string& key, const com::Variant&) {
    if (!channel) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    if (!key.empty() && keys_.contains(key)) throw com::Error(com::err::KeyAlreadyAssociated, kSource);
    channel->Parent(com::self<IChannels>(this));
    channels_.push_back(channel);
    if (!key.empty()) keys_.emplace(key, channel);
}

std::shared_ptr<IPrivateChannel> Channels::Item(int32_t index) const {
    if (index < 1 || index > Count()) throw com::Error(com::err::SubscriptOutOfRange, kSource);
    return channels_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<IPrivateChannel> Channels::Find(const std::string& key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : it->second;
}

void Channels::Clear() {
    for (auto& c : channels_) c->Parent(nullptr);
    channels_.clear();
    keys_.clear();
}

std::shared_ptr<IChannelList> Channels::ChannelList() {
    return std::make_shared<ChannelListView>(com::self<const IChannels>(this));
}

bool Channels::WriteToPropBag(com::PropertyBag& bag) {
    for (int32_t n = 1; n <= Count(); ++n) {
        const auto& channel = channels_[static_cast<size_t>(n - 1)];
        const std::string key = "Channel" + std::to_string(n);
        std::string document;
        if (auto fdt = com::query<FDT::IFdtChannel>(channel))
            document = fdt->GetChannelParameters("", channel->ProtocolId());
        bag.WriteProperty(key, com::Variant(document));
        bag.WriteProperty(key + ".Active", com::Variant(channel->Active()));
    }
    return true;
}

bool Channels::ReadFromPropBag(com::PropertyBag& bag) {
    const int32_t changed = changedFlag_;
    for (int32_t n = 1; n <= Count(); ++n) {
        const auto& channel = channels_[static_cast<size_t>(n - 1)];
        const std::string key = "Channel" + std::to_string(n);
        com::Variant document = bag.ReadProperty(key);
        auto fdt = com::query<FDT::IFdtChannel>(channel);
        // A channel the project holds and the DTM cannot take back is a damaged project, never a
        // channel reset to its defaults in silence.
        if (fdt && document.isString() && !document.asString().empty() &&
            !fdt->SetChannelParameters("", channel->ProtocolId(), document.asString())) {
            // The channel answers only False; the document says why.
            std::string why = channelDocumentFault(document.asString());
            if (why.empty()) why = "the document is another channel's";
            throw com::Error(com::err::BadFileFormat, "PXKRT02.Channels",
                             "The project file is damaged: the parameters of channel " + channel->ChannelId() +
                                 " cannot be read: " + why);
        }
        com::Variant active = bag.ReadProperty(key + ".Active");
        if (active.type() == com::VarType::Boolean) channel->Active(active.asBool());
    }
    changedFlag_ = changed;
    return true;
}

}  // namespace PXKRT02
