// The FDT channel object in the runtime's channel collection.

#include "core/clsChannel.h"
#include "platform/runtime/Channels.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "tests/support/DTMMainFixture.h"

namespace dtmmaintest {
namespace {

// Helpers for the channel tests; both use dtm, so each test calls newInstance before using them.
class ChannelTest : public DTMMainTest {
  protected:
    // Adds a channel whose tag and id are both name, with a bit length of 32 and no bit offset, to
    // the instance's runtime collection. The tests rely on both values: the unset offset shows
    // that a refused document changed nothing, and the 32 shows that a document without that item
    // keeps it.
    std::shared_ptr<QDV730DTM::clsChannel> addChannel(const std::string& name) {
        auto channel = std::make_shared<QDV730DTM::clsChannel>();
        channel->ProfibusChannelParameter()->ChannelName(com::Variant(name));
        channel->ChannelId(name);
        channel->ProfibusChannelParameter()->BitLength(com::Variant(int16_t(32)));
        dtm->Context()->Parameters()->Channels()->Add(channel);
        return channel;
    }
    // Writes the document a frame would send for channel name. A loose channel, never added to the
    // collection, with only its id and bit offset set, is serialised with the instance's context.
    // For example, documentOf("AI1", 99) carries id AI1 and offset 99.
    std::string documentOf(const std::string& name, int16_t bitOffset) {
        QDV730DTM::clsChannel other;
        other.ChannelId(name);
        other.ProfibusChannelParameter()->BitOffset(com::Variant(bitOffset));
        std::string xml;
        other.ProfibusChannelParameter()->ToXml(dtm->Context(), xml);
        return xml;
    }
};

TEST_F(ChannelTest, ANewChannelIsActiveAndNeedsItsCollectionForPathAndDocument) {
    newInstance();
    QDV730DTM::clsChannel loose;
    EXPECT_TRUE(loose.Active());
    EXPECT_EQ(loose.ProtocolId(), QDV730DTM::kProfibusDPV1ProtocolId);
    EXPECT_EQ(loose.ProfibusChannelParameter()->ProtocolId().toString(), QDV730DTM::kProfibusDPV1ProtocolId);
    // Outside a collection the channel has no path, so the path call throws. The document calls
    // answer with an empty string or false instead of throwing.
    EXPECT_THROW(loose.GetChannelPath(), com::Error);
    EXPECT_EQ(loose.GetChannelParameters("", ""), "");
    EXPECT_FALSE(loose.SetChannelParameters("", QDV730DTM::kProfibusDPV1ProtocolId, documentOf("", 0)));
    EXPECT_FALSE(loose.ReadFromChannelParameter(nullptr, nullptr));

    auto channel = addChannel("AI1");
    // The path joins PA_FT_101 and the channel id with a slash.
    EXPECT_EQ(channel->GetChannelPath(), "PA_FT_101/AI1");
    // The two arguments do not change the document: any pair gives the same text as two empty
    // strings.
    EXPECT_EQ(channel->GetChannelParameters("any", "thing"), channel->GetChannelParameters("", ""));
    EXPECT_NE(channel->GetChannelParameters("", "").find("fdt:id=\"AI1\""), std::string::npos);
}

TEST_F(ChannelTest, SetChannelParametersTakesOnlyADocumentForThisChannelAndProtocol) {
    newInstance();
    auto channel = addChannel("AI1");
    auto channels = dtm->Context()->Parameters()->Channels();
    struct Case {
        std::string protocol;
        std::string document;
    };
    // Most cases carry the same AI1 document as the accepted call below, so the protocol alone
    // fails them. The protocols differ by BA instead of B9 as the last digits, unbalanced braces,
    // a leading blank, parentheses, 31 hex digits, or hyphens after the first group only. The last
    // three cases fail on the document: one for AI2, unclosed markup, and two channel elements.
    const Case refused[] = {
        {"", documentOf("AI1", 99)},
        {"036D1497-387B-11D4-86E1-00E0987270BA", documentOf("AI1", 99)},
        {"{036D1497-387B-11D4-86E1-00E0987270BA}", documentOf("AI1", 99)},
        {"{036D1497-387B-11D4-86E1-00E0987270B9", documentOf("AI1", 99)},
        {"036D1497-387B-11D4-86E1-00E0987270B9}", documentOf("AI1", 99)},
        {" 036D1497-387B-11D4-86E1-00E0987270B9", documentOf("AI1", 99)},
        {"(036D1497-387B-11D4-86E1-00E0987270B9)", documentOf("AI1", 99)},
        {"036D1497387B11D486E100E0987270B", documentOf("AI1", 99)},
        {"036D1497-387B11D486E100E0987270B9", documentOf("AI1", 99)},
        {QDV730DTM::kProfibusDPV1ProtocolId, documentOf("AI2", 99)},
        {QDV730DTM::kProfibusDPV1ProtocolId, "<FDT><broken"},
        {QDV730DTM::kProfibusDPV1ProtocolId,
         R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><FDTChannel fdt:id="AI1" number="2"/>)"
         R"(<FDTChannel fdt:id="AI2" number="2"/></FDT>)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.protocol);
        EXPECT_FALSE(channel->SetChannelParameters("", c.protocol, c.document));
        // A refusal leaves the record as it was: the offset that addChannel never set is still
        // empty, and the collection's changed flag stays 0.
        EXPECT_TRUE(channel->ProfibusChannelParameter()->BitOffset().isEmpty());
        EXPECT_EQ(channels->ChangedFlag(), 0);
    }

    const auto record = channel->ProfibusChannelParameter();
    EXPECT_TRUE(
        channel->SetChannelParameters("", com::lcase(QDV730DTM::kProfibusDPV1ProtocolId), documentOf("AI1", 99)));
    EXPECT_EQ(channels->ChangedFlag(), 1);
    EXPECT_EQ(channel->ProfibusChannelParameter(), record);  // the same record
    EXPECT_EQ(record->BitOffset().toLong(), 99);
    EXPECT_EQ(record->BitLength().toLong(), 32);  // not in the document: kept

    // The protocol is a GUID: its letter case, braces and hyphens do not matter.
    for (const char* protocol : {"036D1497-387B-11D4-86E1-00E0987270B9", "{036D1497-387B-11D4-86E1-00E0987270B9}",
                                 "{036d1497-387b-11d4-86e1-00e0987270b9}", "036d1497-387B-11d4-86E1-00e0987270b9",
                                 "036D1497387B11D486E100E0987270B9", "{036d1497387b11d486e100e0987270b9}"}) {
        SCOPED_TRACE(protocol);
        EXPECT_TRUE(channel->SetChannelParameters("", protocol, documentOf("AI1", 7)));
        EXPECT_EQ(record->BitOffset().toLong(), 7);
        // Resetting the offset to 0 after each case makes every protocol form show its own write
        // of 7, not the value left by the case before.
        record->BitOffset(com::Variant(int16_t{0}));
    }
}

// A frame's channel document changes what it carries and nothing else: an item it leaves out
// keeps the channel's value, and one it carries that cannot be read (a value, a part or an
// attribute in another namespace) refuses the whole document with nothing changed.
TEST_F(ChannelTest, AChannelDocumentChangesWhatItCarriesOrNothing) {
    newInstance();
    auto channel = addChannel("AI1");
    const auto record = channel->ProfibusChannelParameter();
    // Items set here that no case carries, the bit offset 8 and direction 1, are checked unchanged
    // after every case, as is the bit length 32 from addChannel.
    record->ChannelNumber(com::Variant(int32_t{3}));
    record->BitOffset(com::Variant(int16_t{8}));
    record->ParameterSlot(com::Variant(int16_t{1}));
    record->ParameterIndex(com::Variant(int16_t{26}));
    record->Field17(com::Variant(int16_t{0}));
    record->DtmVendor(com::Variant("Vendor"));
    record->Direction(com::Variant(int32_t{1}));
    // Every case opens with this root: a default namespace for the channel parameter schema, fdt
    // for the data types, and rt for the runtime's own items such as rt:dtmVendor.
    const std::string open = R"(<FDT xmlns="x-schema:FDTProfibusChannelParameterSchema.xml" )"
                             R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml" xmlns:rt="urn:pxkrt02:channel">)";
    struct Case {
        const char* name;
        std::string document;
        bool taken;
        const char* tag = "";     // item 3 afterwards
        int32_t number = 0;       // item 11
        int16_t slot = 0;         // item 18
        const char* vendor = "";  // item 4
    };
    const Case cases[] = {
        {"the id and the frame's tag only", open + R"(<FDTChannel fdt:id="AI1" frameApplicationTag="F-1"/></FDT>)",
         true, "AI1", 3, 1, "Vendor"},
        {"no items of the runtime's own",
         open + R"(<FDTChannel fdt:id="AI1" fdt:tag="T" number="4"><DpV1Address api="0" slotNumber="2" index="27"/>)"
                R"(</FDTChannel></FDT>)",
         true, "T", 4, 2, "Vendor"},
        {"an own item", open + R"(<FDTChannel fdt:id="AI1" rt:dtmVendor="Other"/></FDT>)", true, "AI1", 3, 1, "Other"},
        {"an unreadable number", open + R"(<FDTChannel fdt:id="AI1" fdt:tag="T" number="four"/></FDT>)", false},
        {"an unreadable address",
         open + R"(<FDTChannel fdt:tag="T"><DpV1Address api="0" slotNumber="300" index="27"/></FDTChannel></FDT>)",
         false},
        {"an unreadable own item", open + R"(<FDTChannel fdt:tag="T" rt:dtmDate="yesterday"/></FDT>)", false},
        {"an address part in another namespace",
         open + R"(<FDTChannel fdt:tag="T"><o:DpV1Address xmlns:o="urn:other" api="0" slotNumber="2" index="27"/>)"
                R"(</FDTChannel></FDT>)",
         false},
        {"an address part in the data types' namespace",
         open + R"(<FDTChannel fdt:tag="T"><fdt:DpAddress bitPosition="1" bitLength="8"/></FDTChannel></FDT>)", false},
        {"an FDT attribute in another namespace", open + R"(<FDTChannel o:tag="T" xmlns:o="urn:other"/></FDT>)", false},
        {"the channel in another namespace", open + R"(<o:FDTChannel xmlns:o="urn:other" fdt:tag="T"/></FDT>)", false},
    };
    // The four items a case may carry are reset before each case, so a refused case is always
    // compared with these values and not with what a taken case before it wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record->ChannelName(com::Variant("AI1"));
        record->ChannelNumber(com::Variant(int32_t{3}));
        record->ParameterSlot(com::Variant(int16_t{1}));
        record->DtmVendor(com::Variant("Vendor"));
        // A taken case must match its row; a refused one must leave all four items at the values
        // just reset. In the "no items of the runtime's own" row, the tag becomes T, the number 4,
        // and the DpV1Address slotNumber 2 becomes the parameter slot, while the vendor stays
        // Vendor. In the first row, frameApplicationTag leaves the name at AI1.
        EXPECT_EQ(channel->SetChannelParameters("", QDV730DTM::kProfibusDPV1ProtocolId, c.document), c.taken);
        EXPECT_EQ(record->ChannelName().toString(), c.taken ? c.tag : "AI1");
        EXPECT_EQ(record->ChannelNumber().toLong(), c.taken ? c.number : 3);
        EXPECT_EQ(record->ParameterSlot().toLong(), c.taken ? c.slot : 1);
        EXPECT_EQ(record->DtmVendor().toString(), c.taken ? c.vendor : "Vendor");
        // Never carried by any case: kept throughout.
        EXPECT_EQ(record->BitOffset().toLong(), 8);
        EXPECT_EQ(record->BitLength().toLong(), 32);
        EXPECT_EQ(record->Direction().toLong(), 1);
        EXPECT_EQ(record->ChannelId().toString(), "AI1");
    }
}

TEST_F(ChannelTest, GetChannelsHandsTheFrameTheCollectionsList) {
    // The ini is written before newInstance, so it is in place when the instance is made. With
    // Trace=ExternalFile, the trace file is expected to hold an XML Begin line.
    writeIni("[ChannelAssignment]\nTrace=ExternalFile\n");
    newInstance();
    auto channels = dtm->Context()->Parameters()->Channels();
    const int32_t before = channels->Count();
    addChannel("X1");
    auto list = com::query<PXKRT02::IChannelList>(dtm->GetChannels());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), before + 1);
    // The list counts from 1: with before channels already present, the one just added is
    // Item(before + 1). So with 2 channels before, X1 is item 3.
    EXPECT_EQ(list->Item(before + 1)->GetChannelPath(), "PA_FT_101/X1");
    EXPECT_NE(read("ChannelTraceFile.txt").find("XML Begin\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dtmmaintest
