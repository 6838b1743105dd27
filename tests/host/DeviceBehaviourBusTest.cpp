// What the online pages see of the simulated device through the whole road: moving measured
// values, alarms, simulation and error bits arrive in the data set with an upload.

#include <gtest/gtest.h>

#include <bit>

#include "host/FrameCommunication.h"
#include "host/Qdv730Parameters.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "tests/support/FrameFixture.h"

namespace {

using host::SimulatedDevice;
namespace fb = host::qdv730::fb;
// Tag under which the instance is created, connected and uploaded; all three calls must name the
// same instance.
constexpr const char* kTag = "FT-301";

// Each test starts from an instance of the device type that is connected to the fixture's
// simulated device through FrameCommunication, with its data set already filled by one upload.
class DeviceBehaviourBusTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        dtm = frame->newInstance(kTag, testsupport::kDeviceType);
        ASSERT_NE(dtm, nullptr);
        // The bus shares the fixture's loop, which the tests advance between uploads.
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect(kTag, bus));
        auto ctx = context(dtm);
        ASSERT_NE(ctx, nullptr);
        parameters = ctx->Parameters();
        ASSERT_TRUE(frame->upload(kTag));
    }
    // Gives the transient value, which holds what the last upload brought; a value read before an
    // upload keeps the older reading.
    com::Variant value(const std::string& path) const { return parameters->Item(path)->TransientValue(); }

    std::shared_ptr<host::FrameCommunication> bus;
    std::shared_ptr<FDT::IDtm> dtm;
    std::shared_ptr<PXKRT02::IParameters> parameters;
};

TEST_F(DeviceBehaviourBusTest, MeasuredValuesAndTotalsMoveBetweenUploads) {
    const double total = value("FUNC/4/TOT/TOTAL/Value").toDouble();
    const double flow = value("TRANS/1/FlowCori/MASS_FLOW/Value").toDouble();
    loop.advance(20000);
    ASSERT_TRUE(frame->upload(kTag));
    // Only the direction and a lower bound are checked: the total must grow by more than 2.5 and
    // the flow must differ, with no exact values.
    EXPECT_GT(value("FUNC/4/TOT/TOTAL/Value").toDouble(), total + 2.5);
    EXPECT_NE(value("TRANS/1/FlowCori/MASS_FLOW/Value").toDouble(), flow);
    EXPECT_DOUBLE_EQ(value("FUNC/1/AI/OUT/Value").toDouble(), value("TRANS/1/FlowCori/MASS_FLOW/Value").toDouble())
        << "the output follows its channel";
}

TEST_F(DeviceBehaviourBusTest, AlarmsSimulationAndErrorBitsReachTheDataSet) {
    ASSERT_TRUE(device->raiseAlarm(3, SimulatedDevice::Alarm::Hi, 400.25f, 12));
    std::vector<uint8_t> sim = {0x80, 0, 0, 0, 0, 1};
    const auto bits = std::bit_cast<uint32_t>(1.75f);
    // The float's IEEE 754 bits go in most significant byte first: 1.75f is 0x3FE00000, so sim[1]
    // to sim[4] become 3F E0 00 00.
    for (int k = 0; k < 4; ++k) sim[1 + k] = uint8_t(bits >> (24 - 8 * k));
    device->image().set(2, fb::kAiSimulate, sim);
    // Bit 8 lands in byte 1 at bit 0, which is why the converter status below reads {0, 1, 0, 0}.
    device->setBit(host::qdv730::kConverterStatus.slot, host::qdv730::kConverterStatus.index, 8);
    // A single upload after all three changes must carry each of them into the data set.
    ASSERT_TRUE(frame->upload(kTag));

    EXPECT_EQ(value("FUNC/3/AI/HI_ALM/AlarmState").toLong(), 4);
    EXPECT_EQ(value("FUNC/3/AI/HI_ALM/Unacknowledged").toLong(), 2);
    EXPECT_EQ(value("FUNC/3/AI/HI_ALM/Subcode").toLong(), 12);
    EXPECT_FLOAT_EQ(value("FUNC/3/AI/HI_ALM/Value").toSingle(), 400.25f);
    EXPECT_EQ(value("FUNC/2/AI/SIMULATE/Enabled").toLong(), 1);
    EXPECT_FLOAT_EQ(value("FUNC/2/AI/OUT/Value").toSingle(), 1.75f);
    // Bit n of a bit string lies in byte n / 8 at bit n % 8.
    EXPECT_EQ(value("TRANS/1/FlowCori/MANU/_converter_status").asBytes(), (std::vector<uint8_t>{0, 1, 0, 0}));
    EXPECT_EQ(value("FUNC/3/AI/ALARM_SUM/Current").asBytes(), (std::vector<uint8_t>{0x04, 0}));
    EXPECT_EQ(value("FUNC/3/AI/ALARM_SUM/Unacknowledged").asBytes(), (std::vector<uint8_t>{0x04, 0}));
}

}  // namespace
