#pragma once
// The parameter record of one PROFIBUS process-data channel: 23 items, each a Variant kept as
// given, and the FDT channel-parameter document:
//
//   <FDT xmlns={xml::schema::kProfibusChannelParameter} xmlns:fdt={xml::schema::kDataTypes}
//        xmlns:rt={xml::kChannelExtension}>
//     <FDTChannel gatewayBusCategory="(1)" statusChannel="(2)" fdt:tag="(3)" frameApplicationTag="(8)"
//                 fdt:id="(9)" protectedByChannelAssignment="(10)" number="(11)" fdt:descriptor="(14)"
//                 rt:dtmVendor="(4)" rt:dtmVersion="(5)" rt:dtmDate="(6)" rt:dtmDescriptor="(7)"
//                 rt:valueFlag="(12)" rt:direction="(13)">
//       <DpAddress bitPosition="(15)" bitLength="(16)"/>
//       <DpV1Address api="(17)" slotNumber="(18)" index="(19)"/>
//       <StatusInformation logic="(20)" invalidBit="(21)" simulationBit="(22)" substituteValueBit="(23)"/>
//     </FDTChannel>
//   </FDT>
// Items that are Empty are left out. An item whose value the FDT attribute cannot carry (another
// kind, a number out of the attribute's range, a protocol id that is no GUID or is in braces, a logic other than
// 0 positive / 1 negative), and an element's items when one of its required items is missing, go
// into the runtime's own namespace under the attribute's name, with "<name>Type" (the VarType number; a
// Byte array &H2011) when the kind is not the item's usual one (kChannelItems). ReadXml reads by
// namespace, whatever the prefixes (the schema's elements also in no namespace), and also reads
// the earlier shape, <fdt:ProfibusChannel> with one attribute per item named as in kChannelItems,
// which older projects hold. An item the document does not carry keeps its value; a document with
// an item that cannot be read, or with the root, the channel, a part or an item's attribute in
// another namespace, is refused whole and changes nothing. A channel or a part written twice
// gives each item one value (compared as values, the bus category as a GUID: in any form
// os::guidFromString reads) or refuses the document; two channels that differ and carry one
// number are refused as two channels given that number. A bus category in braces is read without
// them.
// Properties follow the get/let pattern: X() reads, X(value) writes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

inline constexpr int32_t kChannelItemCount = 23;

struct ChannelItemInfo {
    std::string_view attribute;  // attribute of the channel-parameter document
    com::VarType type;           // Variant: kept in the kind it was given
};

// Items 1 to 23 in their order (index 0 is item 1): their usual kinds, and their attributes in the
// earlier document shape.
inline constexpr std::array<ChannelItemInfo, kChannelItemCount> kChannelItems{{
    {"protocolId", com::VarType::String},      {"field2", com::VarType::Boolean},
    {"channelName", com::VarType::String},     {"dtmVendor", com::VarType::String},
    {"dtmVersion", com::VarType::String},      {"dtmDate", com::VarType::Date},
    {"dtmDescriptor", com::VarType::String},   {"field8", com::VarType::String},
    {"channelId", com::VarType::String},       {"protected", com::VarType::Boolean},
    {"channelNumber", com::VarType::Long},     {"field12", com::VarType::Long},
    {"direction", com::VarType::Long},         {"field14", com::VarType::String},
    {"bitOffset", com::VarType::Integer},      {"bitLength", com::VarType::Integer},
    {"field17", com::VarType::Integer},        {"parameterSlot", com::VarType::Integer},
    {"parameterIndex", com::VarType::Integer}, {"field20", com::VarType::Long},
    {"field21", com::VarType::Variant},        {"field22", com::VarType::Variant},
    {"field23", com::VarType::Variant},
}};

struct IProfibusChannelParameter : virtual com::Object {
    // Item n (1 to 23); another n raises com::Error 9.
    virtual com::Variant Item(int32_t n) const = 0;
    virtual void Item(int32_t n, const com::Variant& value) = 0;

#define PXKRT02_CHANNEL_ITEM(name, n)             \
    com::Variant name() const { return Item(n); } \
    void name(const com::Variant& value) { Item(n, value); }
    PXKRT02_CHANNEL_ITEM(ProtocolId, 1)
    PXKRT02_CHANNEL_ITEM(Field2, 2)
    PXKRT02_CHANNEL_ITEM(ChannelName, 3)
    PXKRT02_CHANNEL_ITEM(DtmVendor, 4)
    PXKRT02_CHANNEL_ITEM(DtmVersion, 5)
    PXKRT02_CHANNEL_ITEM(DtmDate, 6)
    PXKRT02_CHANNEL_ITEM(DtmDescriptor, 7)
    PXKRT02_CHANNEL_ITEM(Field8, 8)
    PXKRT02_CHANNEL_ITEM(ChannelId, 9)
    PXKRT02_CHANNEL_ITEM(Protected, 10)
    PXKRT02_CHANNEL_ITEM(ChannelNumber, 11)
    PXKRT02_CHANNEL_ITEM(Field12, 12)
    PXKRT02_CHANNEL_ITEM(Direction, 13)
    PXKRT02_CHANNEL_ITEM(Field14, 14)
    PXKRT02_CHANNEL_ITEM(BitOffset, 15)
    PXKRT02_CHANNEL_ITEM(BitLength, 16)
    PXKRT02_CHANNEL_ITEM(Field17, 17)
    PXKRT02_CHANNEL_ITEM(ParameterSlot, 18)
    PXKRT02_CHANNEL_ITEM(ParameterIndex, 19)
    PXKRT02_CHANNEL_ITEM(Field20, 20)
    PXKRT02_CHANNEL_ITEM(Field21, 21)
    PXKRT02_CHANNEL_ITEM(Field22, 22)
    PXKRT02_CHANNEL_ITEM(Field23, 23)
#undef PXKRT02_CHANNEL_ITEM

    // Fills the items from a channel-parameter document. ok False, items unchanged, when the
    // document does not parse, has no channel element or holds a value not of its attribute's type.
    virtual void ReadXml(const std::string& xml, const IDTMContextPtr& context, bool& ok) = 0;
    virtual void ToXml(const IDTMContextPtr& context, std::string& xml) const = 0;
};

}  // namespace PXKRT02
