#include <gtest/gtest.h>

#include <bit>

#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"

using namespace host;
using namespace host::qdv730;
using Bytes = std::vector<uint8_t>;

namespace {

class DeviceCommands : public ::testing::Test {
  protected:
    int64_t clock = 0;
    SimulatedDevice device;

    void SetUp() override {
        device.setClock([this] { return clock; });
    }

    Bytes read(Address a) {
        auto answer = device.read(a.slot, a.index);
        EXPECT_EQ(answer.errorCode, 0);
        return answer.data;
    }
    uint8_t write(Address a, Bytes data) { return device.write(a.slot, a.index, data).errorCode; }
    uint8_t rights() { return read(kAccessRights).at(0); }
    static Bytes text(std::string s) { return Bytes(s.begin(), s.end()); }
    static Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
    static float floatAt(const Bytes& b) {
        return std::bit_cast<float>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
    }
};

constexpr Address kTagDesc{0, 18};

}  // namespace

TEST_F(DeviceCommands, ServiceCodeSetsTheAccessRightsAndIsNeverReadBack) {
    EXPECT_EQ(write(kServicePassword, text("ANYTHING1")), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "no built-in code";

    device.setServiceCode("SRV-4711X");
    device.setSupervisorPassword("SUPERVISE");
    struct Case {
        const char* code;
        uint8_t rights;
    } cases[] = {
        {"SRV-4711X", SimulatedDevice::kRightsService},
        {"srv-4711x", SimulatedDevice::kRightsOperator},
        {"SUPERVISE", SimulatedDevice::kRightsSupervisor},
        {"WRONGCODE", SimulatedDevice::kRightsOperator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(write(kServicePassword, text(c.code)), 0);
        EXPECT_EQ(rights(), c.rights);
        EXPECT_EQ(read(kServicePassword), text("         "));
    }
    EXPECT_EQ(write(kServicePassword, text("SRV-4711")), 0xB1) << "a code has nine characters";
    EXPECT_EQ(device.image().toText().find("53525"), std::string::npos)
        << "the code is not kept in the image";
}

TEST_F(DeviceCommands, WriteLockingRefusesWritesUntilUnlocked) {
    Bytes tag = text(std::string(32, 'A'));
    EXPECT_EQ(write(kWriteLocking, u16(0)), 0);
    EXPECT_EQ(write(kTagDesc, tag), 0xB6);
    EXPECT_EQ(write(kFactoryReset, u16(1)), 0xB6);
    EXPECT_EQ(write(kServicePassword, text("XXXXXXXXX")), 0) << "the service code still goes through";
    EXPECT_EQ(write(kWriteLocking, u16(99)), 0);
    EXPECT_EQ(write(kTagDesc, tag), 0);
    EXPECT_EQ(read(kTagDesc), tag);
}

TEST_F(DeviceCommands, FactoryResetCommands) {
    Bytes factoryTag = read(kTagDesc);
    ASSERT_EQ(write(kTagDesc, text(std::string(32, 'B'))), 0);
    device.setServiceCode("SRV-4711X");
    ASSERT_EQ(write(kServicePassword, text("SRV-4711X")), 0);

    EXPECT_EQ(write(kFactoryReset, u16(7097)), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "warm start";
    EXPECT_EQ(read(kTagDesc), text(std::string(32, 'B')));

    EXPECT_EQ(write(kFactoryReset, u16(1)), 0);
    EXPECT_EQ(read(kTagDesc), factoryTag);
    EXPECT_EQ(read(kFactoryReset), u16(0));

    device.setBusAddress(12);
    EXPECT_EQ(write(kFactoryReset, u16(7031)), 0);
    EXPECT_EQ(device.busAddress(), 126);
    EXPECT_EQ(write(kFactoryReset, u16(59689)), 0);
    EXPECT_EQ(write(kFactoryReset, u16(4711)), 0xB7);
}

TEST_F(DeviceCommands, ZeroPointAdjustmentReportsProgressOnTheDeviceClock) {
    Bytes before = read(kZeroPoint);
    EXPECT_EQ(write(kZeroPointAdjust, {1}), 0);
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{1});
    EXPECT_EQ(write(kZeroPointAdjust, {1}), 0xB5) << "already adjusting";
    clock = 29999;  // the default duration is 30 s
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{1});
    EXPECT_EQ(read(kZeroPoint), before);
    clock = 30000;
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{0});
    EXPECT_FLOAT_EQ(floatAt(read(kZeroPoint)), 0.012f);
    EXPECT_EQ(write(kZeroPointAdjust, {2}), 0xB7);
}

TEST_F(DeviceCommands, ResetsOfTheConverter) {
    ASSERT_NE(floatAt(read(kTotal4)), 0.0f);
    EXPECT_EQ(write(kResets, {1}), 0);
    for (Address a : {kTotal4, kTotal8, kMass, kVolume}) {
        Bytes b = read(a);
        EXPECT_EQ(floatAt(b), 0.0f);
        EXPECT_EQ(b.at(4), 0x80) << "the status stays";
    }

    device.image().set(kConverterStatus.slot, kConverterStatus.index, {0x00, 0x01, 0x80, 0x00});
    EXPECT_EQ(write(kResets, {2}), 0);
    EXPECT_EQ(read(kConverterStatus), Bytes(4, 0));
    EXPECT_EQ(write(kResets, {3}), 0xB7);
}

TEST_F(DeviceCommands, ViewsAreComposedFromTheirMembers) {
    Bytes view = read({9, 240});  // TRANS/1/FlowCori/MANU/VIEW1/
    ASSERT_EQ(view.size(), 28u);
    EXPECT_EQ(Bytes(view.begin() + 13, view.begin() + 18), read({9, 37})) << "MASS_FLOW at byte 13";
    device.image().set(9, 37, {0x3F, 0x80, 0x00, 0x00, 0x80});
    view = read({9, 240});
    EXPECT_EQ(Bytes(view.begin() + 13, view.begin() + 18), (Bytes{0x3F, 0x80, 0x00, 0x00, 0x80}));
    EXPECT_EQ(read({9, 134}).size(), 42u);  // MANU/VIEW_M1/
    EXPECT_EQ(read({9, 136}).size(), 28u);  // MANU/VIEW_M3/
    EXPECT_EQ(read({5, 240}).size(), 18u);  // FUNC/5/AI/VIEW1/
    EXPECT_EQ(write({9, 240}, view), 0xB6);
}
