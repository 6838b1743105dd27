// The twenty cyclic channels as the frame sees them after the model was made.

#include <gtest/gtest.h>

#include "datamodel/ChannelList.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IProfibusChannelParameter.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;

class ChannelListTest : public ModelFixture {
  protected:
    // Channels are numbered from 1; record(n) gives the PROFIBUS channel parameter behind channel
    // n, where the layout fields below are read.
    std::shared_ptr<PXKRT02::IProfibusChannelParameter> record(int n) const {
        return QDV730DTM::ChannelParameter(parameters()->Channels()->Item(n));
    }
};

TEST_F(ChannelListTest, TwentyActiveChannelsNumberedInLayoutOrder) {
    // The system tag set before the channels are made becomes the first part of each channel's FDT
    // path, as in "Device 7/AI1".
    context->SystemTag("Device 7");
    QDV730DTM::CreateCyclicChannels(context);
    auto channels = parameters()->Channels();
    ASSERT_EQ(channels->Count(), 20);
    const char* names[] = {"AI1",     "AI1_ST",  "AI2",         "AI2_ST",       "AI3",         "AI3_ST",      "TOT4",
                           "TOT4_ST", "AI5",     "AI5_ST",      "AI6",          "AI6_ST",      "AI7",         "AI7_ST",
                           "TOT8",    "TOT8_ST", "TOT4_SETTOT", "TOT4_MODETOT", "TOT8_SETTOT", "TOT8_MODETOT"};
    // Item, names and ChannelNumber line up: channel n is names[n - 1] and carries n as its
    // number.
    for (int n = 1; n <= 20; ++n) {
        auto channel = channels->Item(n);
        EXPECT_TRUE(channel->Active()) << n;
        EXPECT_EQ(channel->ChannelId(), names[n - 1]);
        EXPECT_TRUE(record(n)->ChannelNumber().same(com::Variant(n)));
        auto fdt = com::query<FDT::IFdtChannel>(channel);
        ASSERT_TRUE(fdt);
        EXPECT_EQ(fdt->GetChannelPath(), std::string("Device 7/") + names[n - 1]);
    }
}

TEST_F(ChannelListTest, ChannelsCarryTheirBlockParameterAndBits) {
    QDV730DTM::CreateCyclicChannels(context);
    struct Case {
        int n;
        int16_t slot, index, bitOffset, bitLength;
        int32_t direction, valueFlag;
    };
    // The offsets fit 32-bit values each followed by an 8-bit status: channel 7 (TOT4) starts at 3
    // × 40 = 120, channel 16 (TOT8_ST) at 7 × 40 + 32 = 312. Channels 18 and 19 sit at other
    // indexes with Direction 1 where the rest have 0, and Field12 is 1 only for cases 1 and 7.
    for (const auto& c : {Case{1, 1, 26, 0, 32, 0, 1}, Case{7, 4, 26, 120, 32, 0, 1}, Case{16, 8, 26, 312, 8, 0, 0},
                          Case{18, 4, 30, 0, 8, 1, 0}, Case{19, 8, 29, 0, 8, 1, 0}}) {
        SCOPED_TRACE(c.n);
        auto r = record(c.n);
        EXPECT_TRUE(r->ParameterSlot().same(com::Variant(c.slot)));
        EXPECT_TRUE(r->ParameterIndex().same(com::Variant(c.index)));
        EXPECT_TRUE(r->BitOffset().same(com::Variant(c.bitOffset)));
        EXPECT_TRUE(r->BitLength().same(com::Variant(c.bitLength)));
        EXPECT_TRUE(r->Direction().same(com::Variant(c.direction)));
        EXPECT_TRUE(r->Field12().same(com::Variant(c.valueFlag)));
        // Every record also carries the model's DTM version and date, Field2 false and an empty
        // Field20.
        EXPECT_TRUE(r->DtmVersion().same(com::Variant(model->DTMVersion())));
        EXPECT_TRUE(r->DtmDate().same(com::Variant(model->DTMDate())));
        EXPECT_TRUE(r->Field2().same(com::Variant(false)));
        EXPECT_TRUE(r->Field20().isEmpty());
    }
}

}  // namespace
