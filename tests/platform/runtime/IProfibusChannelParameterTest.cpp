#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/ProfibusChannelParameter.h"
#include "tests/support/IXmlHelperDataFolder.h"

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
        "<FDT><fdt:ProfibusChannel bitOffset='1'>",
        "<FDT><Other bitOffset='1'/></FDT>",
        "<Channel><fdt:ProfibusChannel bitOffset='1'/></Channel>",
        "<FDT><fdt:ProfibusChannel bitOffset='abc'/></FDT>",
        "<FDT><fdt:ProfibusChannel bitOffset='70000'/></FDT>",  // beyond an Integer
        "<FDT><fdt:ProfibusChannel protected='maybe'/></FDT>",
        "<FDT><fdt:ProfibusChannel dtmDate='2024-02-30x'/></FDT>",
        "<FDT><fdt:ProfibusChannel field21='1' field21Type='9'/></FDT>",  // an object has no text form
    };
    for (const char* doc : bad) {
        bool ok = true;
        record.ReadXml(doc, f.ctx, ok);
        EXPECT_FALSE(ok) << doc;
        EXPECT_EQ(record.BitOffset().asInteger(), 120) << doc;
    }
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
    bag.WriteProperty("Channel2", com::Variant("<FDT><broken"));  // a damaged entry is skipped
    ai2->record->BitOffset(com::Variant(int16_t{40}));
    ASSERT_TRUE(channels->ReadFromPropBag(bag));
    EXPECT_EQ(ai1->record->BitOffset().asInteger(), 120);
    EXPECT_FALSE(ai1->Active());
    EXPECT_EQ(ai2->record->BitOffset().asInteger(), 40);
    EXPECT_EQ(channels->ChangedFlag(), 0);  // loading is no change by the frame
}
