/*
 * A PROFIBUS DP/V1 channel whose state is its parameter record plus an active flag; the frame
 * reads and replaces that record as an XML document. The channel reaches its context only through
 * the weakly held parent collection, so each call that needs one returns "" or False, or raises,
 * when the channel is in no collection.
 */
#include "core/clsChannel.h"

#include "core/Trace.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/os/Guid.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ProfibusChannelParameter.h"

namespace QDV730DTM {

clsChannel::clsChannel() : record_(std::make_shared<PXKRT02::ProfibusChannelParameter>()) {
    record_->ProtocolId(com::Variant(kProfibusDPV1ProtocolId));
}

const com::MemberTable* clsChannel::members() const {
    using M = com::Members<clsChannel>;
    // Built once and shared by every channel: dispatch id 1 is Active, read and write, and id 2
    // hands out the record object itself, read only.
    static const com::MemberTable table{
        M::property(
            "Active", 1, [](clsChannel& c) { return c.active_; },
            [](clsChannel& c, const com::Variant& v) { c.active_ = v.toBool(); }),
        M::property("ProfibusChannelParameter", 2, [](clsChannel& c) { return com::ObjectPtr(c.record_); }),
    };
    return &table;
}

std::string clsChannel::ChannelId() const { return record_->ChannelId().toString(); }

void clsChannel::ChannelId(const std::string& value) { record_->ChannelId(com::Variant(value)); }

PXKRT02::IDTMContextPtr clsChannel::context() const {
    auto parent = parent_.lock();
    // Null when the channel has no parent or the parent is gone.
    return parent ? parent->Context() : nullptr;
}

std::string clsChannel::GetChannelPath() {
    auto ctx = context();
    if (!ctx) throw com::Error(com::err::ObjectVariableNotSet, "clsChannel");
    return ctx->SystemTag() + "/" + ChannelId();
}

std::string clsChannel::GetChannelParameters(const std::string&, const std::string&) {
    auto ctx = context();
    if (!ctx) return "";
    std::string xml;
    record_->ToXml(ctx, xml);
    return xml;
}

bool clsChannel::SetChannelParameters(const std::string&, const std::string& protocolId, const std::string& xml) {
    auto ctx = context();
    if (!ctx) return false;
    // The protocol is a GUID, in whichever form a frame writes it (os::guidFromString).
    if (!os::sameGuid(protocolId, kProfibusDPV1ProtocolId)) return false;
    // What the document does not carry keeps the channel's value.
    PXKRT02::ProfibusChannelParameter fresh;
    // Starts from a copy of every current item, so Read overwrites only what the document carries.
    for (int32_t n = 1; n <= PXKRT02::kChannelItemCount; ++n) fresh.Item(n, record_->Item(n));
    // The frame hears only False; the trace names the channel and why.
    if (const std::string why = fresh.Read(xml); !why.empty()) {
        WriteTrace("-IFdtChannel_SetChannelParameters",
                   "Channel " + ChannelId() + ": the document cannot be read: " + why, ctx);
        return false;
    }
    // The ids compare as text after Read, so a document for another channel is refused even when
    // it parses.
    if (fresh.ChannelId().toString() != ChannelId()) {
        WriteTrace("-IFdtChannel_SetChannelParameters",
                   "Channel " + ChannelId() + ": the document is another channel's", ctx);
        return false;
    }
    // The parent is marked changed before the items are taken; with no parent the copy still
    // happens.
    if (auto parent = parent_.lock()) parent->ChangedFlag(1);
    CopyChannelParameter(fresh);
    // The block rules have nothing to follow up on a channel change of the frame.
    return true;
}

void clsChannel::CopyChannelParameter(const PXKRT02::IProfibusChannelParameter& source) {
    for (int32_t n = 1; n <= PXKRT02::kChannelItemCount; ++n) record_->Item(n, source.Item(n));
}

}  // namespace QDV730DTM
