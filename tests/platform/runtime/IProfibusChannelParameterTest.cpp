#include <gtest/gtest.h>

#include <span>

#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/ProfibusChannelParameter.h"
#include "platform/xml/Document.h"
#include "tests/support/IXmlHelperDataFolder.h"
#include "tests/support/NestedElements.h"

using namespace PXKRT02;

namespace {

// A channel as the DTM makes one: its record, and the frame's document calls on it.
class Channel : public IPrivateChannel, public FDT::IFdtChannel {
  public:
    explicit Channel(const std::string& id) { record->ChannelId(com::Variant(id)); }
    std::shared_ptr<ProfibusChannelParameter> record = std::make_shared<ProfibusChannelParameter>();

    std::shared_ptr<IChannels> Parent() const override { return parent_.lock(); }
    void Parent(const std::shared_ptr<IChannels>& v) override { parent_ = v; }
    std::string ChannelId() const override { return record->ChannelId().toString(); }
    void ChannelId(const std::string& v) override { record->ChannelId(com::Variant(v)); }
    bool Active() const override { return active_; }
    void Active(bool v) override { active_ = v; }
    std::string ProtocolId() const override { return "036D1497-387B-11D4-86E1-00E0987270B9"; }
    bool InitNew(const IDTMContextPtr&) override { return true; }
    bool ReadFromPropBag(com::PropertyBag&, const IDTMContextPtr&) override { return true; }
    bool WriteToPropBag(com::PropertyBag&, const IDTMContextPtr&) override { return true; }
    bool ReadFromChannelParameter(const com::ObjectPtr&, const IDTMContextPtr&) override { return false; }
    bool WriteToChannelParameter(const com::ObjectPtr&, const IDTMContextPtr&) override { return false; }

    std::string GetChannelPath() override { return ChannelId(); }
    std::string GetChannelParameters(const std::string&, const std::string&) override {
        std::string xml;
        record->ToXml(Parent()->Context(), xml);
        return xml;
    }
    bool SetChannelParameters(const std::string&, const std::string&, const std::string& xml) override {
        auto fresh = std::make_shared<ProfibusChannelParameter>();
        bool ok = false;
        fresh->ReadXml(xml, Parent()->Context(), ok);
        if (!ok) return false;
        Parent()->ChangedFlag(1);
        for (int32_t n = 1; n <= kChannelItemCount; ++n) record->Item(n, fresh->Item(n));
        return true;
    }

  private:
    std::weak_ptr<IChannels> parent_;
    bool active_ = true;
};

void fill(IProfibusChannelParameter& r) {
    r.ProtocolId(com::Variant("036D1497-387B-11D4-86E1-00E0987270B9"));
    r.Field2(com::Variant(false));
    r.ChannelName(com::Variant("TOT4 & <total>"));
    r.DtmDate(com::Variant(com::Date{45322.5}));  // 2024-01-31 12:00
    r.Protected(com::Variant(true));
    r.ChannelNumber(com::Variant(int16_t{7}));  // not its usual Long: kept as given
    r.Direction(com::Variant(int32_t{0}));
    r.BitOffset(com::Variant(int16_t{120}));
    r.BitLength(com::Variant(int16_t{32}));
    r.ParameterIndex(com::Variant(int16_t{26}));
    r.Field17(com::Variant(16777.217f));  // needs more digits than a display text gives
    r.Field20(com::Variant(int32_t{-1}));
    r.Field21(com::Variant(1.0 / 3.0));
    r.Field22(com::Variant(std::vector<uint8_t>{0x00, 0xAB}));
    r.Field23(com::Variant::null());
}

}  // namespace

TEST(IProfibusChannelParameter, DocumentKeepsAllItemsAndTheirKinds) {
    runtimetest::DataFolder f;
    ProfibusChannelParameter record, copy;
    fill(record);
    std::string xml;
    record.ToXml(f.ctx, xml);
    bool ok = false;
    copy.ReadXml(xml, f.ctx, ok);
    ASSERT_TRUE(ok) << xml;
    for (int32_t n = 1; n <= kChannelItemCount; ++n)
        EXPECT_TRUE(copy.Item(n).same(record.Item(n))) << "item " << n << " in " << xml;
    EXPECT_TRUE(copy.ChannelId().isEmpty());  // never set stays unset
    EXPECT_THROW(copy.Item(24), com::Error);
}

TEST(IProfibusChannelParameter, RefusesDocumentsItCannotRead) {
    runtimetest::DataFolder f;
    ProfibusChannelParameter record;
    fill(record);
    const char* bad[] = {
        "",
        "<FDT><FDTChannel fdt:id='AI1'>",
        "<FDT><Other fdt:id='AI1'/></FDT>",
        "<Channel><FDTChannel fdt:id='AI1'/></Channel>",
        "<FDT><FDTChannel><DpAddress bitPosition='abc' bitLength='8'/></FDTChannel></FDT>",
        "<FDT><FDTChannel><DpAddress bitPosition='70000' bitLength='8'/></FDTChannel></FDT>",  // beyond an Integer
        "<FDT><FDTChannel><DpAddress bitPosition='-1' bitLength='8'/></FDTChannel></FDT>",
        "<FDT><FDTChannel><DpV1Address api='0' slotNumber='256' index='26'/></FDTChannel></FDT>",  // beyond ui1
        "<FDT><FDTChannel statusChannel='maybe'/></FDT>",
        "<FDT><FDTChannel gatewayBusCategory='not a uuid'/></FDT>",
        "<FDT><FDTChannel><StatusInformation logic='sideways'/></FDTChannel></FDT>",
        "<FDT xmlns:q='urn:pxkrt02:channel'><FDTChannel q:dtmDate='2024-02-30x'/></FDT>",
        "<FDT xmlns:q='urn:pxkrt02:channel'><FDTChannel q:number='1' q:numberType='9'/></FDT>",  // an object
        // The earlier shape, as older projects hold it.
        "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:ProfibusChannel bitOffset='abc'/></FDT>",
        "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:ProfibusChannel protected='maybe'/></FDT>",
        "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:ProfibusChannel field21='1' field21Type='9'/></FDT>",
    };
    for (const char* doc : bad) {
        bool ok = true;
        record.ReadXml(doc, f.ctx, ok);
        EXPECT_FALSE(ok) << doc;
        EXPECT_EQ(record.BitOffset().asInteger(), 120) << doc;
    }
}

// A channel or a part written twice gives each item one value: repeats of a value, in any
// spelling of it, count once; two values refuse the document by name with nothing changed.
TEST(IProfibusChannelParameter, AThingWrittenTwiceGivesOneValueOrIsRefused) {
    const std::string open = R"(<FDT xmlns="x-schema:FDTProfibusChannelParameterSchema.xml" )"
                             R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml" xmlns:rt="urn:pxkrt02:channel">)";
    const std::string earlier = R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    struct Case {
        const char* name;
        std::string document;
        const char* refusal;  // "" when taken
        int16_t bitOffset = 0;
        int32_t number = 0;
    };
    const Case cases[] = {
        {"a channel twice, the same",
         open + R"(<FDTChannel fdt:id="AI1" number="3"/><FDTChannel fdt:id="AI1" number="3"/></FDT>)", "", 120, 3},
        {"a channel twice, values the same in other spellings",
         open + R"(<FDTChannel fdt:id="AI1" number="3" statusChannel="1" )"
                R"(gatewayBusCategory="036D1497-387B-11D4-86E1-00E0987270B9"><DpAddress bitPosition="8" )"
                R"(bitLength="8"/></FDTChannel><FDTChannel fdt:id="AI1" number="03" statusChannel=" true" )"
                R"(gatewayBusCategory="{036d1497-387b-11d4-86e1-00e0987270b9}"><DpAddress bitLength="008" )"
                R"(bitPosition="8"/></FDTChannel></FDT>)",
         "", 8, 3},
        {"a channel twice, each giving other items",
         open + R"(<FDTChannel fdt:id="AI1" number="4"/><FDTChannel fdt:id="AI1"><DpAddress bitPosition="16" )"
                R"(bitLength="8"/></FDTChannel></FDT>)",
         "", 16, 4},
        {"a channel twice, its number differing",
         open + R"(<FDTChannel fdt:id="AI1" number="3"/><FDTChannel fdt:id="AI1" number="4"/></FDT>)",
         R"(its FDTChannel is written twice with different number: "3" and "4")"},
        {"two channels of other ids", open + R"(<FDTChannel fdt:id="AI1"/><FDTChannel fdt:id="AI2"/></FDT>)",
         R"(its FDTChannel is written twice with different id: "AI1" and "AI2")"},
        {"two channels of other ids and numbers",
         open + R"(<FDTChannel fdt:id="AI1" number="1"/><FDTChannel fdt:id="AI2" number="2"/></FDT>)",
         R"(its FDTChannel is written twice with different id: "AI1" and "AI2")"},
        // A number names one channel of the instance.
        {"two channels given one number",
         open + R"(<FDTChannel fdt:id="AI1" number="2"/><FDTChannel fdt:id="AI2" number="2"/></FDT>)",
         R"(two channels are given the number 2 (their id differs: "AI1" and "AI2"))"},
        {"two channels given one number, written otherwise",
         open + R"(<FDTChannel number="2" fdt:id="AI1"/><FDTChannel number="02" fdt:id="AI2"/></FDT>)",
         R"(two channels are given the number 2 (their id differs: "AI1" and "AI2"))"},
        {"two channels without ids given one number",
         open + R"(<FDTChannel number="2" fdt:tag="A"/><FDTChannel number="2" fdt:tag="B"/></FDT>)",
         R"(two channels are given the number 2 (their tag differs: "A" and "B"))"},
        {"two channels given one number in our own namespace",
         open + R"(<FDTChannel fdt:id="AI1" rt:number="2"/><FDTChannel fdt:id="AI2" number="2"/></FDT>)",
         R"(two channels are given the number 2 (their id differs: "AI1" and "AI2"))"},
        {"the earlier shape, two channels given one number",
         earlier + R"(<fdt:ProfibusChannel channelId="AI1" channelNumber="2"/>)"
                   R"(<fdt:ProfibusChannel channelId="AI2" channelNumber="2"/></FDT>)",
         R"(two channels are given the number 2 (their channelId differs: "AI1" and "AI2"))"},
        {"a channel twice, its address differing",
         open + R"(<FDTChannel fdt:id="AI1"><DpAddress bitPosition="8" bitLength="8"/></FDTChannel>)"
                R"(<FDTChannel fdt:id="AI1"><DpAddress bitPosition="16" bitLength="8"/></FDTChannel></FDT>)",
         R"(its FDTChannel is written twice with different bitPosition: "8" and "16")"},
        {"a channel twice, an own item differing",
         open + R"(<FDTChannel fdt:id="AI1" rt:dtmVendor="A"/><FDTChannel fdt:id="AI1" rt:dtmVendor="B"/></FDT>)",
         R"(its FDTChannel is written twice with different rt:dtmVendor: "A" and "B")"},
        {"a channel twice, its bus category another GUID",
         open + R"(<FDTChannel gatewayBusCategory="036D1497-387B-11D4-86E1-00E0987270B9"/>)"
                R"(<FDTChannel gatewayBusCategory="{036D1497-387B-11D4-86E1-00E0987270BA}"/></FDT>)",
         R"(its FDTChannel is written twice with different gatewayBusCategory: )"
         R"("036D1497-387B-11D4-86E1-00E0987270B9" and "{036D1497-387B-11D4-86E1-00E0987270BA}")"},
        {"two cyclic addresses, the same",
         open + R"(<FDTChannel fdt:id="AI1"><DpAddress bitPosition="24" bitLength="8"/>)"
                R"(<DpAddress bitLength="8" bitPosition="24"/></FDTChannel></FDT>)",
         "", 24},
        {"two cyclic addresses, differing",
         open + R"(<FDTChannel fdt:id="AI1"><DpAddress bitPosition="8" bitLength="8"/>)"
                R"(<DpAddress bitPosition="16" bitLength="8"/></FDTChannel></FDT>)",
         R"(its DpAddress is written twice with different bitPosition: "8" and "16")"},
        {"two acyclic addresses, differing",
         open + R"(<FDTChannel fdt:id="AI1"><DpV1Address api="0" slotNumber="1" index="26"/>)"
                R"(<DpV1Address api="0" slotNumber="2" index="26"/></FDTChannel></FDT>)",
         R"(its DpV1Address is written twice with different slotNumber: "1" and "2")"},
        {"two status informations, differing",
         open + R"(<FDTChannel fdt:id="AI1"><StatusInformation logic="positive"/>)"
                R"(<StatusInformation logic="negative"/></FDTChannel></FDT>)",
         R"(its StatusInformation is written twice with different logic: "positive" and "negative")"},
        {"the earlier shape twice, the same",
         earlier + R"(<fdt:ProfibusChannel channelId="AI1" bitOffset="32"/>)"
                   R"(<fdt:ProfibusChannel channelId="AI1" bitOffset="32"/></FDT>)",
         "", 32},
        {"the earlier shape twice, differing",
         earlier + R"(<fdt:ProfibusChannel channelId="AI1" bitOffset="32"/>)"
                   R"(<fdt:ProfibusChannel channelId="AI1" bitOffset="40"/></FDT>)",
         R"(its ProfibusChannel is written twice with different bitOffset: "32" and "40")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfibusChannelParameter record;
        fill(record);
        EXPECT_EQ(record.Read(c.document), c.refusal);
        const bool taken = std::string(c.refusal).empty();
        EXPECT_EQ(record.BitOffset().asInteger(), taken ? c.bitOffset : 120);
        EXPECT_TRUE(record.ChannelNumber().same(taken && c.number ? com::Variant(c.number) : com::Variant(int16_t{7})));
        EXPECT_TRUE(record.ProtocolId().same(com::Variant("036D1497-387B-11D4-86E1-00E0987270B9")));
    }
}

// The bus category is a uuid, read as every GUID is; the booleans are read as XML Schema
// writes them. Another spelling refuses the document by the item's name.
TEST(IProfibusChannelParameter, ReadsEverySpellingOfAGuidAndABoolean) {
    struct Case {
        const char* attributes;
        const char* taken;  // item 1 or 2 afterwards; nullptr: refused
    };
    const Case categories[] = {
        {R"(gatewayBusCategory="036D1497-387B-11D4-86E1-00E0987270BA")", "036D1497-387B-11D4-86E1-00E0987270BA"},
        {R"(gatewayBusCategory="036d1497-387b-11d4-86e1-00e0987270ba")", "036d1497-387b-11d4-86e1-00e0987270ba"},
        {R"(gatewayBusCategory="{036D1497-387B-11D4-86E1-00E0987270BA}")", "036D1497-387B-11D4-86E1-00E0987270BA"},
        {R"(gatewayBusCategory="{036d1497-387b-11d4-86e1-00e0987270ba}")", "036d1497-387b-11d4-86e1-00e0987270ba"},
        {R"(gatewayBusCategory="036D1497387B11D486E100E0987270BA")", "036D1497387B11D486E100E0987270BA"},
        {R"(gatewayBusCategory="{036D1497-387B-11D4-86E1-00E0987270BA")", nullptr},
        {R"(gatewayBusCategory="036D1497-387B-11D4-86E1-00E0987270BA}")", nullptr},
        {R"(gatewayBusCategory="{036D1497-387B-11D4-86E1-00E0987270B}")", nullptr},
        {R"(gatewayBusCategory="{036d1497387b11d486e100e0987270ba}")", "036d1497387b11d486e100e0987270ba"},
        {R"(gatewayBusCategory="036D1497387B11D486E100E0987270B")", nullptr},     // 31 digits
        {R"(gatewayBusCategory="036D1497-387B11D486E100E0987270BA")", nullptr},   // some hyphens only
        {R"(gatewayBusCategory="036D1497387B11D486E100E0987270BA00")", nullptr},  // 34 digits, whole octets
        {R"(gatewayBusCategory="")", nullptr},
        {R"x(gatewayBusCategory="(036D1497-387B-11D4-86E1-00E0987270BA)")x", nullptr},
        {R"(gatewayBusCategory="{036D1497-387B-11D4-86E1-00E0987270BG}")", nullptr},
    };
    const Case booleans[] = {
        {R"(statusChannel="1")", "True"},      {R"(statusChannel="0")", "False"},
        {R"(statusChannel="true")", "True"},   {R"(statusChannel="false")", "False"},
        {"statusChannel=\" true\t\"", "True"}, {"statusChannel=\"&#10;0 \"", "False"},
        {R"(statusChannel="TRUE")", nullptr},  {R"(statusChannel="True")", nullptr},
        {R"(statusChannel="yes")", nullptr},   {R"(statusChannel="")", nullptr},
        {R"(statusChannel="1 0")", nullptr},   {R"(statusChannel="-1")", nullptr},
    };
    for (const auto& [item, table] :
         {std::pair{1, std::span<const Case>(categories)}, std::pair{2, std::span<const Case>(booleans)}})
        for (const auto& c : table) {
            SCOPED_TRACE(c.attributes);
            ProfibusChannelParameter record;
            fill(record);
            const std::string was = record.Item(item).toString();
            const std::string why = record.Read(std::string(R"(<FDT><FDTChannel )") + c.attributes + "/></FDT>");
            EXPECT_EQ(why.empty(), c.taken != nullptr) << why;
            if (!c.taken) {
                EXPECT_NE(why.find(item == 1 ? "gatewayBusCategory" : "statusChannel"), std::string::npos) << why;
            }
            EXPECT_EQ(record.Item(item).toString(), c.taken ? c.taken : was);
        }
}

// A record as the DTM fills one, and what a frame reading the FDT channel schema finds in it.
TEST(IProfibusChannelParameter, DocumentHasTheFdtChannelShape) {
    runtimetest::DataFolder f;
    ProfibusChannelParameter record;
    record.ProtocolId(com::Variant("036D1497-387B-11D4-86E1-00E0987270B9"));
    record.Field2(com::Variant(false));
    for (int32_t n : {3, 8, 9, 14}) record.Item(n, com::Variant("TOT4_ST"));
    record.DtmVendor(com::Variant("Vendor"));
    record.DtmDate(com::Variant(com::Date{45322.5}));
    record.Protected(com::Variant(true));
    record.ChannelNumber(com::Variant(int32_t{8}));
    record.Field12(com::Variant(int32_t{0}));
    record.Direction(com::Variant(int32_t{0}));
    record.BitOffset(com::Variant(int16_t{152}));
    record.BitLength(com::Variant(int16_t{8}));
    record.Field17(com::Variant(int16_t{0}));
    record.ParameterSlot(com::Variant(int16_t{4}));
    record.ParameterIndex(com::Variant(int16_t{26}));
    record.Field20(com::Variant(int32_t{1}));
    record.Field22(com::Variant(uint8_t{3}));
    std::string text;
    record.ToXml(f.ctx, text);

    xml::Document doc;
    ASSERT_TRUE(xml::loadText(doc, text)) << text;
    auto root = doc.document_element();
    EXPECT_STREQ(root.name(), "FDT");
    EXPECT_STREQ(root.attribute("xmlns").value(), "x-schema:FDTProfibusChannelParameterSchema.xml");
    EXPECT_STREQ(root.attribute("xmlns:fdt").value(), "x-schema:FDTDataTypesSchema.xml");
    EXPECT_STREQ(root.attribute("xmlns:rt").value(), "urn:pxkrt02:channel");
    auto channel = root.child("FDTChannel");
    ASSERT_TRUE(channel) << text;
    const std::pair<const char*, const char*> expected[] = {
        {"FDTChannel@gatewayBusCategory", "036D1497-387B-11D4-86E1-00E0987270B9"},
        {"FDTChannel@statusChannel", "0"},
        {"FDTChannel@protectedByChannelAssignment", "1"},
        {"FDTChannel@fdt:tag", "TOT4_ST"},
        {"FDTChannel@fdt:id", "TOT4_ST"},
        {"FDTChannel@number", "8"},
        {"FDTChannel@rt:dtmDate", "2024-01-31T12:00:00"},
        {"FDTChannel@rt:valueFlag", "0"},
        {"DpAddress@bitPosition", "152"},
        {"DpAddress@bitLength", "8"},
        {"DpV1Address@api", "0"},
        {"DpV1Address@slotNumber", "4"},
        {"DpV1Address@index", "26"},
        {"StatusInformation@logic", "negative"},
        {"StatusInformation@simulationBit", "3"},
    };
    for (const auto& [where, value] : expected) {
        const std::string w = where;
        const std::string element = w.substr(0, w.find('@')), attribute = w.substr(w.find('@') + 1);
        auto node = element == "FDTChannel" ? channel : channel.child(element.c_str());
        EXPECT_STREQ(node.attribute(attribute.c_str()).value(), value) << where << " in " << text;
    }
    // Nothing but FDT's own attributes and ours, and no kind markers for values in their usual kind.
    for (auto node : {root, channel, channel.child("DpAddress"), channel.child("DpV1Address")})
        for (auto a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string name = a.name();
            EXPECT_EQ(name.find("field"), std::string::npos) << name;
            EXPECT_FALSE(name.ends_with("Type")) << name;
        }
    EXPECT_FALSE(channel.child("StatusInformation").attribute("invalidBit")) << text;

    ProfibusChannelParameter copy;
    bool ok = false;
    copy.ReadXml(text, f.ctx, ok);
    ASSERT_TRUE(ok);
    for (int32_t n = 1; n <= kChannelItemCount; ++n)
        EXPECT_TRUE(copy.Item(n).same(record.Item(n))) << "item " << n << " in " << text;
}

// Another FDT tool's document: its own prefix for our namespace, booleans as words, a status
// information without a logic our items can hold.
TEST(IProfibusChannelParameter, ReadsTheFdtShapeAsOtherToolsWriteIt) {
    runtimetest::DataFolder f;
    ProfibusChannelParameter record;
    bool ok = false;
    record.ReadXml(R"(<FDT xmlns="x-schema:FDTProfibusChannelParameterSchema.xml" xmlns:x="urn:pxkrt02:channel"
        xmlns:t="x-schema:FDTDataTypesSchema.xml">
        <FDTChannel t:id="AI1" statusChannel="true" x:direction="1" other="ignored">
          <DpV1Address api="0" slotNumber="1" index="26" bitLength="32"/>
        </FDTChannel></FDT>)",
                   f.ctx, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(record.ChannelId().same(com::Variant("AI1")));
    EXPECT_TRUE(record.ChannelName().isEmpty());  // no tag given
    EXPECT_TRUE(record.Field2().same(com::Variant(true)));
    EXPECT_TRUE(record.Direction().same(com::Variant(int32_t{1})));
    EXPECT_TRUE(record.ParameterSlot().same(com::Variant(int16_t{1})));
    EXPECT_TRUE(record.BitLength().isEmpty());  // DpV1Address's own optional bits are no cyclic position
    EXPECT_TRUE(record.BitOffset().isEmpty());
}

// The earlier shape, which the projects of older versions hold, reads into the same items.
TEST(IProfibusChannelParameter, ReadsTheEarlierShapeOfOlderProjects) {
    runtimetest::DataFolder f;
    ProfibusChannelParameter record;
    bool ok = false;
    record.ReadXml(
        R"(<FDT xmlns="x-schema:FDTProfibusChannelParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <fdt:ProfibusChannel protocolId="036D1497-387B-11D4-86E1-00E0987270B9" field2="false" channelName="AI1" dtmVendor="V" dtmVersion="1.0.0" dtmDate="2024-01-31T12:00:00" dtmDescriptor="D" field8="AI1" channelId="AI1" protected="true" channelNumber="1" field12="1" direction="0" field14="AI1" bitOffset="0" bitLength="32" field17="0" parameterSlot="1" parameterIndex="26" field21="5" field21Type="3" />
</FDT>)",
        f.ctx, ok);
    ASSERT_TRUE(ok);
    const std::pair<int32_t, com::Variant> items[] = {
        {1, com::Variant("036D1497-387B-11D4-86E1-00E0987270B9")},
        {2, com::Variant(false)},
        {6, com::Variant(com::Date{45322.5})},
        {9, com::Variant("AI1")},
        {10, com::Variant(true)},
        {11, com::Variant(int32_t{1})},
        {16, com::Variant(int16_t{32})},
        {19, com::Variant(int16_t{26})},
        {21, com::Variant(int32_t{5})},
    };
    for (const auto& [n, value] : items) EXPECT_TRUE(record.Item(n).same(value)) << n;
    EXPECT_TRUE(record.Field20().isEmpty());
    // Written again, it takes the FDT shape.
    std::string text;
    record.ToXml(f.ctx, text);
    EXPECT_NE(text.find("<FDTChannel "), std::string::npos) << text;
    EXPECT_EQ(text.find("fdt:ProfibusChannel"), std::string::npos) << text;
}

TEST(IChannels, HoldsChannelsInOrderAndHandsThemToTheFrame) {
    runtimetest::DataFolder f;
    auto channels = f.params().Channels();
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->Context(), f.ctx);
    auto ai1 = std::make_shared<Channel>("AI1");
    auto ai1st = std::make_shared<Channel>("AI1_ST");
    channels->Add(ai1);
    channels->Add(ai1st, "status");
    EXPECT_EQ(ai1->Parent(), channels);
    EXPECT_EQ(channels->Count(), 2);
    EXPECT_EQ(channels->Item(2), ai1st);
    EXPECT_EQ(channels->Find("status"), ai1st);
    EXPECT_EQ(channels->Find("other"), nullptr);
    for (int32_t bad : {0, 3}) EXPECT_THROW(channels->Item(bad), com::Error) << bad;
    EXPECT_THROW(channels->Add(std::make_shared<Channel>("X"), "status"), com::Error);

    auto list = channels->ChannelList();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1)->GetChannelPath(), "AI1");
    EXPECT_THROW(list->Item(3), com::Error);
}

TEST(IChannels, PersistsEachChannelsRecordAndActiveFlag) {
    runtimetest::DataFolder f;
    auto channels = f.params().Channels();
    auto ai1 = std::make_shared<Channel>("AI1");
    auto ai2 = std::make_shared<Channel>("AI2");
    channels->Add(ai1);
    channels->Add(ai2);
    fill(*ai1->record);
    ai1->Active(false);

    com::PropertyBag bag;
    ASSERT_TRUE(channels->WriteToPropBag(bag));
    ai1->record->BitOffset(com::Variant(int16_t{0}));
    ai1->Active(true);
    ai2->record->BitOffset(com::Variant(int16_t{40}));
    ASSERT_TRUE(channels->ReadFromPropBag(bag));
    EXPECT_EQ(ai1->record->BitOffset().asInteger(), 120);
    EXPECT_FALSE(ai1->Active());
    EXPECT_EQ(channels->ChangedFlag(), 0);  // loading is no change by the frame

    // A project of an older version holds the earlier document shape.
    bag.WriteProperty(
        "Channel2",
        com::Variant(
            R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:ProfibusChannel channelId="AI2" bitOffset="72"/></FDT>)"));
    ASSERT_TRUE(channels->ReadFromPropBag(bag));
    EXPECT_EQ(ai2->record->BitOffset().asInteger(), 72);

    // A stored document the channel cannot take is a damaged project naming the channel, never a
    // channel left at what it held.
    const std::string deep =
        "<FDT xmlns=\"x-schema:FDTProfibusChannelParameterSchema.xml\"><FDTChannel fdt:id=\"AI2\">" +
        testsupport::nestedElements(300) + "</FDTChannel></FDT>";
    const std::pair<std::string, const char*> damaged[] = {
        {"<FDT><broken", "channel AI2"},
        {deep, "channel AI2"},
        {"<FDT><FDTChannel><DpAddress bitPosition=\"8\" bitLength=\"8\"/><DpAddress bitPosition=\"16\" "
         "bitLength=\"8\"/></FDTChannel></FDT>",
         "channel AI2 cannot be read: its DpAddress is written twice with different bitPosition"},
        {"<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><FDTChannel fdt:id=\"AI2\" number=\"2\"/><FDTChannel "
         "fdt:id=\"AI3\" number=\"2\"/></FDT>",
         "channel AI2 cannot be read: two channels are given the number 2 (their id differs: \"AI2\" and \"AI3\")"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF<FDT><FDTChannel fdt:id=\"AI2\"/></FDT>",
         "channel AI2 cannot be read: XML document refused at offset 3: it carries a second byte order mark"},
    };
    for (const auto& [document, named] : damaged) {
        bag.WriteProperty("Channel2", com::Variant(document));
        try {
            channels->ReadFromPropBag(bag);
            ADD_FAILURE() << "loaded " << document.substr(0, 40);
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), com::err::BadFileFormat);
            EXPECT_NE(e.description().find(named), std::string::npos) << e.description();
        }
        EXPECT_EQ(ai2->record->BitOffset().asInteger(), 72);
    }
}
