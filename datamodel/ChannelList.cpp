/*
 * Builds the cyclic PROFIBUS channels: each row of CyclicChannelLayout becomes a clsChannel whose
 * record is filled from the row and from the data model's DTM identity, and it is then added to
 * the context's channel collection.
 */
#include "datamodel/ChannelList.h"

#include "core/clsChannel.h"
#include "platform/com/Error.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace QDV730DTM {

namespace {

void addChannel(const PXKRT02::IDTMContextPtr& context, ChannelDirection direction, const std::string& name,
                int16_t field17, int16_t slot, int16_t index, int16_t bitOffset, int16_t bitLength, int32_t valueFlag) {
    auto parameters = context->Parameters();
    auto channels = parameters->Channels();
    // Both lookups raise under the name CreateCyclicChannels, whichever entry point called.
    if (!channels) throw com::Error(com::err::ObjectVariableNotSet, "CreateCyclicChannels");
    auto model = parameters->DataModel();
    if (!model) throw com::Error(com::err::ObjectVariableNotSet, "CreateCyclicChannels");

    auto channel = std::make_shared<clsChannel>();
    const auto& record = channel->ProfibusChannelParameter();

    const com::Variant channelName(name);
    record->ChannelName(channelName);
    record->DtmVendor(com::Variant(model->DTMVendor()));
    record->DtmVersion(com::Variant(model->DTMVersion()));
    record->DtmDate(com::Variant(model->DTMDate()));
    record->DtmDescriptor(com::Variant(model->DTMDescriptor()));
    // The channel name also goes to Field8, the channel id and Field14, so the id equals the name.
    record->Field8(record->ChannelName());
    record->ChannelId(record->ChannelName());
    record->Protected(com::Variant(false));
    // Numbered one past the collection's current count, so numbers follow the order of adding: in
    // an empty collection the layout's first row gets 1.
    record->ChannelNumber(com::Variant(channels->Count() + 1));
    record->Field12(com::Variant(valueFlag));
    record->Direction(com::Variant(static_cast<int32_t>(direction)));
    record->Field14(record->ChannelName());
    // Field2 is set false and read back; only a record that still reports true gets Field20 set to
    // 0 and Field21 to Field23 emptied.
    record->Field2(com::Variant(false));
    // A record that does not keep what it is given gets the open items of that form.
    if (record->Field2().toBool()) {
        record->Field20(com::Variant(0));
        record->Field21(com::Variant());
        record->Field22(com::Variant());
        record->Field23(com::Variant());
    }
    record->Field17(com::Variant(field17));
    record->ParameterSlot(com::Variant(slot));
    record->ParameterIndex(com::Variant(index));
    record->BitOffset(com::Variant(bitOffset));
    record->BitLength(com::Variant(bitLength));

    // The channel is added only after every item is set.
    channels->Add(channel);
}

}  // namespace

std::shared_ptr<PXKRT02::IProfibusChannelParameter> ChannelParameter(
    const std::shared_ptr<PXKRT02::IPrivateChannel>& channel) {
    // Null, or any channel not of class clsChannel, gives nullptr.
    auto c = std::dynamic_pointer_cast<clsChannel>(channel);
    return c ? c->ProfibusChannelParameter() : nullptr;
}

void CreateCyclicChannels(const PXKRT02::IDTMContextPtr& context) {
    // Field17 is always 0 here; the row's bitOffset and bitLength are passed in parameter order,
    // not in the row's field order, so AI1_ST gives offset 32 and length 8.
    for (const auto& row : CyclicChannelLayout) {
        if (row.direction == cdInput)
            AddInputChannel(context, row.name, 0, row.slot, row.index, row.bitOffset, row.bitLength, row.valueFlag);
        else
            AddOutputChannel(context, row.name, 0, row.slot, row.index, row.bitOffset, row.bitLength, row.valueFlag);
    }
}

void AddInputChannel(const PXKRT02::IDTMContextPtr& context, const std::string& name, int16_t field17, int16_t slot,
                     int16_t index, int16_t bitOffset, int16_t bitLength, int32_t valueFlag) {
    addChannel(context, cdInput, name, field17, slot, index, bitOffset, bitLength, valueFlag);
}

void AddOutputChannel(const PXKRT02::IDTMContextPtr& context, const std::string& name, int16_t field17, int16_t slot,
                      int16_t index, int16_t bitOffset, int16_t bitLength, int32_t valueFlag) {
    addChannel(context, cdOutput, name, field17, slot, index, bitOffset, bitLength, valueFlag);
}

}  // namespace QDV730DTM
