// The FDT channel object in the runtime's channel collection.

#include "core/clsChannel.h"
#include "platform/runtime/Channels.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "tests/support/DTMMainFixture.h"

namespace dtmmaintest {
namespace {

class ChannelTest : public DTMMainTest {
  protected:
    std::shared_ptr<QDV730DTM::clsChannel> addChannel(const std::string& name) {
        auto channel = std::make_shared<QDV730DTM::clsChannel>();
        channel->ProfibusChannelParameter()->ChannelName(com::Variant(name));
        channel->ChannelId(name);
        channel->ProfibusChannelParameter()->BitLength(com::Variant(int16_t(32)));
        dtm->Context()->Parameters()->Channels()->Add(channel);
        return channel;
    }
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
    EXPECT_THROW(loose.GetChannelPath(), com::Error);
    EXPECT_EQ(loose.GetChannelParameters("", ""), "");
    EXPECT_FALSE(loose.SetChannelParameters("", QDV730DTM::kProfibusDPV1ProtocolId, documentOf("", 0)));
    EXPECT_FALSE(loose.ReadFromChannelParameter(nullptr, nullptr));

    auto channel = addChannel("AI1");
    EXPECT_EQ(channel->GetChannelPath(), "PA_FT_101/AI1");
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
    const Case refused[] = {
        {"", documentOf("AI1", 99)},
        {"036D1497-387B-11D4-86E1-00E0987270BA", documentOf("AI1", 99)},
        {QDV730DTM::kProfibusDPV1ProtocolId, documentOf("AI2", 99)},
        {QDV730DTM::kProfibusDPV1ProtocolId, "<FDT><broken"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(channel->SetChannelParameters("", c.protocol, c.document));
        EXPECT_TRUE(channel->ProfibusChannelParameter()->BitOffset().isEmpty());
        EXPECT_EQ(channels->ChangedFlag(), 0);
    }

    const auto record = channel->ProfibusChannelParameter();
    EXPECT_TRUE(
        channel->SetChannelParameters("", com::lcase(QDV730DTM::kProfibusDPV1ProtocolId), documentOf("AI1", 99)));
    EXPECT_EQ(channels->ChangedFlag(), 1);
    EXPECT_EQ(channel->ProfibusChannelParameter(), record);  // the same record, all items replaced
    EXPECT_EQ(record->BitOffset().toLong(), 99);
    EXPECT_TRUE(record->BitLength().isEmpty());
}

TEST_F(ChannelTest, GetChannelsHandsTheFrameTheCollectionsList) {
    writeIni("[ChannelAssignment]\nTrace=ExternalFile\n");
    newInstance();
    auto channels = dtm->Context()->Parameters()->Channels();
    const int32_t before = channels->Count();
    addChannel("X1");
    auto list = com::query<PXKRT02::IChannelList>(dtm->GetChannels());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), before + 1);
    EXPECT_EQ(list->Item(before + 1)->GetChannelPath(), "PA_FT_101/X1");
    EXPECT_NE(read("ChannelTraceFile.txt").find("XML Begin\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dtmmaintest
