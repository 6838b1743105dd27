/*
 * Tests of SimulatedDevice, driven through acyclic reads and writes by slot and index on a clock
 * the test sets by hand, so every time-dependent answer is fixed. The DeviceCommands fixture owns
 * one device whose clock is the fixture's clock member, and its helpers turn Address values into
 * calls and decode answers as big-endian bytes. The fixture tests cover access rights, write
 * locking, reset commands, zero-point adjustment and how it can fail, measured values moving with
 * time, analog output modes and alarms. The SimulatedDeviceImage tests feed each device's
 * remembered image to a new device and check that it goes on where the first stopped, that
 * out-of-range or unknown image lines are reported and ignored, and that counted fault options
 * keep counting across devices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>

#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/CommunicationDocuments.h"

using namespace host;
using namespace host::qdv730;
using Bytes = std::vector<uint8_t>;

namespace {

// Each test gets a fresh device whose time is set only by assigning clock; nothing moves unless a
// test changes it.
class DeviceCommands : public ::testing::Test {
  protected:
    // Milliseconds returned to the device as its time source; tests jump it forward to cross
    // adjustment ends or let values move.
    int64_t clock = 0;
    SimulatedDevice device;

    void SetUp() override {
        // The lambda captures this, so later changes to clock are seen by the device on its next
        // read or write.
        device.setClock([this] { return clock; });
    }

    // A non-zero error code is recorded as a failure but the data is still returned, so a test
    // goes on and reports what followed.
    Bytes read(Address a) {
        auto answer = device.read(a.slot, a.index);
        EXPECT_EQ(answer.errorCode, 0);
        return answer.data;
    }
    // Only the error code is returned; writes carry no data back.
    uint8_t write(Address a, Bytes data) { return device.write(a.slot, a.index, data).errorCode; }
    // at(0) throws on an empty answer instead of reading past it.
    uint8_t rights() { return read(kAccessRights).at(0); }
    // A new device at time 0 whose adjustments go as behaviour says.
    void newDevice(SimulatedDevice::ZeroPointAdjust behaviour) {
        // Assigning a new device drops the clock set in SetUp, so the clock must be set again on
        // the new object before anything reads.
        device = SimulatedDevice();
        clock = 0;
        device.setClock([this] { return clock; });
        // The behaviour is set only after the reset, so it is not lost with the old device.
        device.setZeroPointAdjust(behaviour);
    }
    static Bytes text(std::string s) { return Bytes(s.begin(), s.end()); }
    // Big-endian, high byte first: u16(2457) is {0x09, 0x99}, and u16(0x0998) is {0x09, 0x98}.
    static Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
    static float floatAt(const Bytes& b) {
        // Reads the first four bytes as a big-endian IEEE float; the fifth byte of a measured
        // record, the status, is ignored.
        return std::bit_cast<float>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
    }
};

// The tag is written and read as 32 bytes throughout.
constexpr Address kTagDesc{0, 18};

}  // namespace

TEST_F(DeviceCommands, ServiceCodeSetsTheAccessRightsAndIsNeverReadBack) {
    // With no service code set, any nine-character code is taken without error but grants nothing.
    EXPECT_EQ(write(kServicePassword, text("ANYTHING1")), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "no built-in code";

    device.setServiceCode("SRV-4711X");
    device.setSupervisorPassword("SUPERVISE");
    EXPECT_EQ(write(kServicePassword, text("SRV-4711X")), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "the service code is not enabled yet";
    // Sending the right code is not enough until the enable command is written to the reset
    // register; the rights then rise without sending the code again.
    EXPECT_EQ(write(kFactoryReset, u16(command::kEnableServiceCode)), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsService) << "enabled after the code was sent";

    struct Case {
        const char* code;
        uint8_t rights;
    } cases[] = {
        {"SRV-4711X", SimulatedDevice::kRightsService},
        {"srv-4711x", SimulatedDevice::kRightsOperator},
        {"SUPERVISE", SimulatedDevice::kRightsSupervisor},
        {"WRONGCODE", SimulatedDevice::kRightsOperator},
    };
    // The comparison is case-sensitive, and a wrong code after a right one drops the rights back
    // to operator instead of keeping the earlier level.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(write(kServicePassword, text(c.code)), 0);
        EXPECT_EQ(rights(), c.rights);
        // Each read of the password register answers nine spaces, whatever was written before it.
        EXPECT_EQ(read(kServicePassword), text("         "));
    }
    // Eight characters are refused with 0xB1, the same code a one-byte write to the lock register
    // gets below.
    EXPECT_EQ(write(kServicePassword, text("SRV-4711")), 0xB1) << "a code has nine characters";
    // The image text is searched so that saving the device cannot leak the code.
    EXPECT_EQ(device.image().toText().find("53525"), std::string::npos) << "the code is not kept in the image";

    EXPECT_EQ(write(kServicePassword, text("SRV-4711X")), 0);
    // After a warm start the same code is taken but grants operator only, because enabling is
    // undone and must be repeated.
    EXPECT_EQ(write(kFactoryReset, u16(command::kWarmStart)), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator);
    EXPECT_EQ(write(kServicePassword, text("SRV-4711X")), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "a warm start disables the service code";
}

TEST_F(DeviceCommands, WriteLockingRefusesWritesUntilUnlocked) {
    Bytes tag = text(std::string(32, 'A'));
    // Writing 0 locks; both the tag and the reset register then answer 0xB6, while the password
    // register is still written.
    EXPECT_EQ(write(kWriteLocking, u16(0)), 0);
    EXPECT_EQ(write(kTagDesc, tag), 0xB6);
    EXPECT_EQ(write(kFactoryReset, u16(1)), 0xB6);
    EXPECT_EQ(write(kServicePassword, text("XXXXXXXXX")), 0) << "the service code still goes through";
    // 2457 unlocks, after which the earlier refused tag write goes through and reads back.
    EXPECT_EQ(write(kWriteLocking, u16(2457)), 0);
    EXPECT_EQ(write(kTagDesc, tag), 0);
    EXPECT_EQ(read(kTagDesc), tag);
}

// As a profile device: 0 locks and 2457 unlocks; any other value is out of range and leaves the
// lock as it was, locked or not.
TEST_F(DeviceCommands, WriteLockingTakesOnlyTheProfileValues) {
    const struct {
        unsigned value;
        uint8_t answer;
        unsigned holds;
    } writes[] = {
        {99, 0xB7, 2457}, {1, 0xB7, 2457},      {0, 0, 0}, {99, 0xB7, 0}, {1, 0xB7, 0},
        {2457, 0, 2457},  {0x0998, 0xB7, 2457},
    };
    // A new device starts unlocked and holding 2457, so the first two refused values read back
    // 2457; after the lock takes, refused values read back 0, and 0x0998, one below 2457, is
    // refused as well.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.value);
        EXPECT_EQ(write(kWriteLocking, u16(w.value)), w.answer);
        EXPECT_EQ(read(kWriteLocking), u16(w.holds));
    }
    // One byte instead of two is a length error, answered 0xB1, not a range error.
    EXPECT_EQ(write(kWriteLocking, {0}), 0xB1) << "two bytes";
}

TEST_F(DeviceCommands, FactoryResetCommands) {
    Bytes factoryTag = read(kTagDesc);
    ASSERT_EQ(write(kTagDesc, text(std::string(32, 'B'))), 0);
    device.setServiceCode("SRV-4711X");
    ASSERT_EQ(write(kServicePassword, text("SRV-4711X")), 0);

    // 7097 acts as a warm start here: the rights fall back to operator but the written tag stays.
    EXPECT_EQ(write(kFactoryReset, u16(7097)), 0);
    EXPECT_EQ(rights(), SimulatedDevice::kRightsOperator) << "warm start";
    EXPECT_EQ(read(kTagDesc), text(std::string(32, 'B')));

    // The failure behaviour is set before the reset to show that a factory reset restores the tag
    // but keeps how adjustments behave.
    device.setZeroPointAdjust(SimulatedDevice::ZeroPointAdjust::Hang);
    EXPECT_EQ(write(kFactoryReset, u16(1)), 0);
    EXPECT_EQ(read(kTagDesc), factoryTag);
    EXPECT_EQ(device.zeroPointAdjust(), SimulatedDevice::ZeroPointAdjust::Hang) << "behaviour is no memory";
    // The reset register reads 0 after a command has run.
    EXPECT_EQ(read(kFactoryReset), u16(0));

    // Both address reset commands put the bus address to 126, checked from 12 each time so a
    // leftover value cannot pass.
    for (unsigned addressReset : {command::kAddressReset, command::kAddressResetListed}) {
        device.setBusAddress(12);
        EXPECT_EQ(write(kFactoryReset, u16(addressReset)), 0);
        EXPECT_EQ(device.busAddress(), 126);
    }
    EXPECT_EQ(write(kFactoryReset, u16(command::kEnableServiceCode)), 0);
    EXPECT_EQ(write(kFactoryReset, u16(command::kWarmStartListed)), 0);
    // An unknown command value is refused with 0xB7.
    EXPECT_EQ(write(kFactoryReset, u16(4711)), 0xB7);
}

TEST_F(DeviceCommands, ZeroPointAdjustmentReportsProgressOnTheDeviceClock) {
    Bytes before = read(kZeroPoint);
    EXPECT_EQ(write(kZeroPointAdjust, {1}), 0);
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{1});
    // A second start while one runs is answered 0xB5 and does not restart the timer.
    EXPECT_EQ(write(kZeroPointAdjust, {1}), 0xB5) << "already adjusting";
    // Started at clock 0, the adjustment still reports 1 at 29999 ms and the zero point is
    // unchanged; at 30000 ms it reports 0 and the new zero point appears.
    clock = 29999;  // the default duration is 30 s
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{1});
    EXPECT_EQ(read(kZeroPoint), before);
    clock = 30000;
    EXPECT_EQ(read(kZeroPointAdjust), Bytes{0});
    EXPECT_FLOAT_EQ(floatAt(read(kZeroPoint)), 0.012f);
    // Only 1 starts an adjustment; 2 is out of range.
    EXPECT_EQ(write(kZeroPointAdjust, {2}), 0xB7);
}

// One command's device hands its state to the next through the image: the next one, on a clock of
// its own, answers as the first would have gone on answering.
TEST_F(DeviceCommands, ADeviceMadeFromWhatItRemembersGoesOnWhereItStopped) {
    const Bytes factoryTag = read(kTagDesc);
    device.setServiceCode("SRV-4711X");
    // Writes happen at device time 5000 and the save at 20000, so the adjustment started at 5000
    // is still running when saved.
    clock = 5000;
    ASSERT_EQ(write(kTagDesc, text(std::string(32, 'B'))), 0);
    ASSERT_EQ(write(kFactoryReset, u16(command::kEnableServiceCode)), 0);
    ASSERT_EQ(write(kServicePassword, text("SRV-4711X")), 0);
    ASSERT_EQ(write(kZeroPointAdjust, {1}), 0);
    device.setBusAddress(45);
    clock = 20000;
    const std::string saved = device.remembered().toText();
    // The image holds the enabled state, not the code, so no hex form of the code may appear.
    EXPECT_EQ(saved.find(FDT::toHex(text("SRV-4711X"))), std::string::npos) << "no code is kept";

    int64_t later = 1000000;  // the next command's clock reads whatever it reads
    // The next device starts from the saved text alone, and its clock starts at an unrelated value
    // to show its time comes from the image, not from the host clock.
    SimulatedDevice next(DeviceImage::parse(saved));
    next.setClock([&later] { return later; });
    auto nextRead = [&next](Address a) { return next.read(a.slot, a.index).data; };
    // Service rights come back from the image without the code being sent again.
    EXPECT_EQ(nextRead(kAccessRights), Bytes{SimulatedDevice::kRightsService}) << "without the code set again";
    EXPECT_EQ(next.busAddress(), 45);
    EXPECT_EQ(nextRead(kZeroPointAdjust), Bytes{1});
    // Both clocks advance by the same steps, so the two devices must agree read for read,
    // including when the adjustment ends between steps.
    for (int64_t step : {5000, 9999, 1, 60000}) {
        later += step;
        clock += step;
        SCOPED_TRACE(clock);
        for (Address a : {kZeroPointAdjust, kZeroPoint, kMassFlow, kTotal4}) EXPECT_EQ(nextRead(a), read(a));
    }
    EXPECT_FLOAT_EQ(floatAt(nextRead(kZeroPoint)), 0.012f);
    // The saved clock was 20000; the steps add 5000 + 9999 + 1 + 60000 = 75000, so the next device
    // remembers 95000.
    EXPECT_EQ(next.remembered().state("clock"), "95000");
    // The factory's memory is the first device's, not what the second started from.
    ASSERT_EQ(next.write(kFactoryReset.slot, kFactoryReset.index, u16(command::kFactoryDefaults)).errorCode, 0);
    EXPECT_EQ(nextRead(kTagDesc), factoryTag);
}

TEST_F(DeviceCommands, ResetsOfTheConverter) {
    // The totalizer starts non-zero so that a reset to 0 shows.
    ASSERT_NE(floatAt(read(kTotal4)), 0.0f);
    EXPECT_EQ(write(kResets, {1}), 0);
    for (Address a : {kTotal4, kTotal8, kMass, kVolume}) {
        Bytes b = read(a);
        EXPECT_EQ(floatAt(b), 0.0f);
        // The fifth byte, the status, keeps 0x80 while the value is zeroed.
        EXPECT_EQ(b.at(4), 0x80) << "the status stays";
    }

    // The converter status is put straight into the image so that command 2 has bits to clear.
    device.image().set(kConverterStatus.slot, kConverterStatus.index, {0x00, 0x01, 0x80, 0x00});
    EXPECT_EQ(write(kResets, {2}), 0);
    EXPECT_EQ(read(kConverterStatus), Bytes(4, 0));
    // Only 1 and 2 are taken by this register; 3 is refused with 0xB7.
    EXPECT_EQ(write(kResets, {3}), 0xB7);
}

TEST_F(DeviceCommands, ViewsAreComposedFromTheirMembers) {
    Bytes view = read({9, 240});  // TRANS/1/FlowCori/MANU/VIEW1/
    ASSERT_EQ(view.size(), 28u);
    // The view is built from its members on each read: bytes 13 to 17 are the five-byte mass flow
    // record, and a change to that record shows in the next view read.
    EXPECT_EQ(Bytes(view.begin() + 13, view.begin() + 18), read({9, 37})) << "MASS_FLOW at byte 13";
    device.image().set(9, 37, {0x3F, 0x80, 0x00, 0x00, 0x80});
    view = read({9, 240});
    EXPECT_EQ(Bytes(view.begin() + 13, view.begin() + 18), (Bytes{0x3F, 0x80, 0x00, 0x00, 0x80}));
    EXPECT_EQ(read({9, 134}).size(), 42u);  // MANU/VIEW_M1/
    EXPECT_EQ(read({9, 136}).size(), 28u);  // MANU/VIEW_M3/
    EXPECT_EQ(read({5, 240}).size(), 18u);  // FUNC/5/AI/VIEW1/
    // A view is read-only; writing it is refused with the same 0xB6 the locked writes get.
    EXPECT_EQ(write({9, 240}, view), 0xB6);
}

TEST_F(DeviceCommands, ZeroPointAdjustmentCanBeMadeToGoWrong) {
    using Z = SimulatedDevice::ZeroPointAdjust;
    struct Case {
        Z behaviour;
        uint8_t startAnswer;
        uint8_t reportedWhileRunning;
        uint8_t reportedLongAfter;
        bool zeroPointMoves;
        bool failureBits;
    } cases[] = {
        {Z::Normal, 0, 1, 0, true, false}, {Z::Fail, 0, 1, 0, false, true},    {Z::Refuse, 0xB5, 0, 0, false, false},
        {Z::Hang, 0, 1, 1, false, false},  {Z::Ignore, 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        // Each case starts from a new device at time 0 so that no state carries between
        // behaviours.
        newDevice(c.behaviour);
        EXPECT_EQ(device.zeroPointAdjust(), c.behaviour);
        const Bytes zeroPoint = read(kZeroPoint);
        EXPECT_EQ(write(kZeroPointAdjust, {1}), c.startAnswer);
        // 10 s is inside the default 30 s run, 1000000 ms long after any normal end.
        clock = 10000;
        EXPECT_EQ(read(kZeroPointAdjust), Bytes{c.reportedWhileRunning});
        clock = 1000000;
        EXPECT_EQ(read(kZeroPointAdjust), Bytes{c.reportedLongAfter});
        EXPECT_EQ(read(kZeroPoint) != zeroPoint, c.zeroPointMoves);
        EXPECT_EQ(read(kConverterStatus) != Bytes(4, 0), c.failureBits);
        EXPECT_EQ(read(kDiagnosis) != Bytes(4, 0), c.failureBits);
        // Writing 0 stops a hanging adjustment, after which the register reads 0.
        if (c.behaviour == Z::Hang) {
            EXPECT_EQ(write(kZeroPointAdjust, {0}), 0) << "a hanging adjustment can be stopped";
            EXPECT_EQ(read(kZeroPointAdjust), Bytes{0});
        }
    }
    // A device made without a behaviour adjusts normally.
    EXPECT_EQ(SimulatedDevice().zeroPointAdjust(), Z::Normal);
}

// The converter reports its latest adjustment: a start that runs clears the "Zero adjustment failed"
// bit an earlier one left, and only that bit; a start the device does not run leaves it.
TEST_F(DeviceCommands, AStartThatRunsClearsTheFailureOfTheAdjustmentBefore) {
    using Z = SimulatedDevice::ZeroPointAdjust;
    // Bit n sits in byte n / 8 under mask 1 << (n % 8): bit 0 gives byte 0 = 0x01 and bit 8 gives
    // byte 1 = 0x01, so clearing bit 8 leaves {0x01, 0, 0, 0}.
    const Bytes earlierFailed{0x01, 0x01, 0x00, 0x00}, cleared{0x01, 0x00, 0x00, 0x00};  // bits 0 and 8
    const struct {
        Z behaviour;
        Bytes whileRunning, longAfter;
    } cases[] = {
        {Z::Normal, cleared, cleared},
        {Z::Fail, cleared, earlierFailed},
        {Z::Hang, cleared, cleared},
        {Z::Refuse, earlierFailed, earlierFailed},
        {Z::Ignore, earlierFailed, earlierFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        newDevice(c.behaviour);
        // Bit 0 is set alongside the failure bit to show that only the failure bit is cleared.
        device.image().set(kConverterStatus.slot, kConverterStatus.index, earlierFailed);
        device.setBit(kDiagnosis.slot, kDiagnosis.index, SimulatedDevice::kDiagnosisBitZeroPoint);
        const Bytes diagnosis = read(kDiagnosis);
        // The start's answer is not checked here; Refuse answers an error and must leave the
        // status alone.
        write(kZeroPointAdjust, {1});
        clock = 10000;
        // A start that runs clears the old failure bit at once; Fail sets it again once its run
        // ends, while Refuse and Ignore never clear it.
        EXPECT_EQ(read(kConverterStatus), c.whileRunning);
        clock = 1000000;
        EXPECT_EQ(read(kConverterStatus), c.longAfter);
        // Unlike the converter status, the diagnosis bit survives every behaviour until an
        // acknowledge.
        EXPECT_EQ(read(kDiagnosis), diagnosis) << "the diagnosis keeps its bit until acknowledged";
    }
}

TEST_F(DeviceCommands, MeasuredValuesMoveOnTheDeviceClock) {
    const float total = floatAt(read(kTotal4));
    const float flow = floatAt(read(kMassFlow));
    // With the clock unchanged, repeated reads give identical bytes, so reading does not itself
    // advance any value.
    EXPECT_EQ(read(kTotal4), read(kTotal4)) << "still while the clock stands";

    clock = 10000;
    // The total rises 1.536 in 10 s, 0.1536 per second; the flow swings by 0.01 over the same 10
    // s.
    EXPECT_NEAR(floatAt(read(kTotal4)), total + 1.536f, 0.01f) << "the total counts steadily";
    EXPECT_NEAR(floatAt(read(kMassFlow)), flow + 0.01f, 1e-5f) << "the flow swings up";
    clock = 60000;
    // At 60 s the flow is back at its start value.
    EXPECT_NEAR(floatAt(read(kMassFlow)), flow, 1e-5f) << "and back within its period";
    EXPECT_EQ(read(kMassFlow).at(4), 0x80) << "the status stays";

    // A reset puts the total to 0; it counts on from there.
    EXPECT_EQ(write(kResets, {uint8_t(command::kTotalizerReset)}), 0);
    // The reset zeroes the total at 60 s; 10 s later it has counted 1.536 again.
    EXPECT_EQ(floatAt(read(kTotal4)), 0.0f);
    clock = 70000;
    EXPECT_NEAR(floatAt(read(kTotal4)), 1.536f, 1e-4f);

    // A rate of 0 keeps a value still; the same reads at the same times give the same values.
    device.image().setRate(kTotal4.slot, kTotal4.index, {});
    clock = 80000;
    EXPECT_NEAR(floatAt(read(kTotal4)), 1.536f, 1e-4f);

    // A value set from outside while the clock stands counts on from there and from then.
    device.image().setRate(kTotal4.slot, kTotal4.index, {0.1536});
    Bytes five = read(kTotal4);
    const auto bits = std::bit_cast<uint32_t>(5.0f);
    // The float 5.0 is put big-endian into the first four bytes while the status byte stays.
    for (int k = 0; k < 4; ++k) five[k] = uint8_t(bits >> (24 - 8 * k));
    device.image().set(kTotal4.slot, kTotal4.index, five);
    EXPECT_EQ(floatAt(read(kTotal4)), 5.0f);
    clock = 90000;
    // Set at 80 s, 10 s later the value is 5.0 + 1.536.
    EXPECT_NEAR(floatAt(read(kTotal4)), 5.0f + 1.536f, 1e-4f);

    // Two devices read at the same times end with equal images, so motion depends only on the
    // clock values seen.
    SimulatedDevice a, b;
    for (SimulatedDevice* d : {&a, &b}) {
        int64_t t = 0;
        d->setClock([&t] { return t; });
        for (t = 0; t <= 90000; t += 7000) d->read(kDensity.slot, kDensity.index);
    }
    EXPECT_EQ(a.image(), b.image());
}

TEST_F(DeviceCommands, AnalogOutputFollowsItsChannelSimulationOrTheOperator) {
    constexpr uint8_t ai = 2;  // density
    const Address out{ai, fb::kOut}, target{ai, fb::kTargetMode}, mode{ai, fb::kModeBlock},
        simulate{ai, fb::kAiSimulate};
    // Builds a five-byte record: a big-endian float and a status byte.
    auto record = [](float v, uint8_t status) {
        Bytes b(5);
        const auto bits = std::bit_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) b[k] = uint8_t(bits >> (24 - 8 * k));
        b[4] = status;
        return b;
    };
    // The output of this block follows the density channel while the mode is automatic.
    device.image().set(kDensity.slot, kDensity.index, record(1.25f, 0x80));
    EXPECT_EQ(read(out), record(1.25f, 0x80)) << "automatic: the channel's value";
    // Writing the output outside manual mode is refused with 0xB5.
    EXPECT_EQ(write(out, record(2.0f, 0x80)), 0xB5) << "no output written outside manual mode";

    // Six bytes: status first, then the big-endian float, then the enable flag in byte 5.
    Bytes sim = {0x4C, 0, 0, 0, 0, 1};  // status, value, enabled
    const auto simBits = std::bit_cast<uint32_t>(7.5f);
    for (int k = 0; k < 4; ++k) sim[1 + k] = uint8_t(simBits >> (24 - 8 * k));
    EXPECT_EQ(write(simulate, sim), 0);
    EXPECT_EQ(read(out), record(7.5f, 0x4C)) << "simulated value and status";
    // Clearing byte 5 turns simulation off and the channel's value returns.
    sim[5] = 0;
    EXPECT_EQ(write(simulate, sim), 0);
    EXPECT_EQ(read(out), record(1.25f, 0x80)) << "simulation off: the channel again";

    struct Case {
        uint8_t mode;
        uint8_t answer;
    } modes[] = {{qdv730::kModeManual, 0},
                 {qdv730::kModeOutOfService, 0},
                 {qdv730::kModeAuto, 0},
                 {4, 0xB7},
                 {qdv730::kModeAuto | qdv730::kModeManual, 0xB7},
                 {0, 0xB7}};
    // A refused mode leaves the actual mode as it was, so each case compares with the value read
    // just before it; two mode bits together, 0 and 4 are all refused.
    for (const auto& c : modes) {
        SCOPED_TRACE(int(c.mode));
        const Bytes before = read(mode);
        EXPECT_EQ(write(target, {c.mode}), c.answer);
        EXPECT_EQ(read(mode).at(0), c.answer == 0 ? c.mode : before.at(0)) << "the actual mode follows";
    }
    // In manual mode a written output is kept even after the channel moves to 1.5.
    ASSERT_EQ(write(target, {qdv730::kModeManual}), 0);
    EXPECT_EQ(write(out, record(3.0f, 0x80)), 0);
    device.image().set(kDensity.slot, kDensity.index, record(1.5f, 0x80));
    EXPECT_EQ(read(out), record(3.0f, 0x80)) << "manual: the operator's value stays";
    EXPECT_EQ(read({ai, 240}).size(), 18u) << "the view carries the output";
}

TEST_F(DeviceCommands, AlarmsAndErrorBitsUntilAcknowledged) {
    using A = SimulatedDevice::Alarm;
    // Slot 9 takes no alarm, so the call reports false.
    EXPECT_FALSE(device.raiseAlarm(9, A::Hi, 1.0f));
    ASSERT_TRUE(device.raiseAlarm(3, A::HiHi, 420.5f, 7));
    ASSERT_TRUE(device.raiseAlarm(4, A::LoLo, -1.0f));  // a totalizer
    const Bytes hiHi = read({3, fb::kAiFirstAlarm});
    ASSERT_EQ(hiHi.size(), 16u);
    EXPECT_EQ(hiHi[0], 2) << "not acknowledged";
    EXPECT_EQ(hiHi[1], 4) << "active";
    // Bytes 10 onward of the sixteen-byte alarm record are compared as one fixed tail.
    EXPECT_EQ((Bytes(hiHi.begin() + 10, hiHi.end())), (Bytes{0, 7, 0x43, 0xD2, 0x40, 0}));
    EXPECT_EQ(read({3, fb::kAlarmSummary}), (Bytes{0x02, 0, 0x02, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read({4, fb::kTotFirstAlarm + 3}).at(1), 4);
    EXPECT_EQ(read({4, fb::kAlarmSummary}), (Bytes{0x08, 0, 0x08, 0, 0, 0, 0, 0}));
    // The last argument false clears the alarm: the summary goes to all zeroes and the alarm
    // record reports 1.
    ASSERT_TRUE(device.raiseAlarm(3, A::HiHi, 400.0f, 7, false));
    EXPECT_EQ(read({3, fb::kAlarmSummary}), Bytes(8, 0));
    EXPECT_EQ(read({3, fb::kAiFirstAlarm}).at(1), 1) << "clear";

    device.setBit(kDiagnosis.slot, kDiagnosis.index, 31);
    device.setBit(kDiagnosisExtension.slot, kDiagnosisExtension.index, 2);
    device.setBit(kConverterStatus.slot, kConverterStatus.index, 5);
    // Bit 31 is byte 3, mask 0x80.
    EXPECT_EQ(read(kDiagnosis), (Bytes{0, 0, 0, 0x80}));
    // One acknowledge clears the diagnosis, its extension and the converter status together.
    EXPECT_EQ(write(kResets, {uint8_t(command::kErrorAcknowledge)}), 0);
    EXPECT_EQ(read(kDiagnosis), Bytes(4, 0));
    EXPECT_EQ(read(kDiagnosisExtension), Bytes(6, 0));
    EXPECT_EQ(read(kConverterStatus), Bytes(4, 0));
}

namespace {

// Whatever state a device is left in, the image it writes is one the next device takes without a
// word, and that device goes on from it: its clock no earlier, its adjustment where it was.
TEST(SimulatedDeviceImage, WhatADeviceWritesTheNextTakesAndGoesOnFrom) {
    using Z = SimulatedDevice::ZeroPointAdjust;
    // kMax is the highest device time the image may hold; kDay runs the clock well past it.
    constexpr int64_t kMax = SimulatedDevice::kMaxClockMs;
    constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
    struct Case {
        const char* name;
        int64_t startsAt;             // the device's clock when it starts
        std::optional<Z> adjustment;  // started at once, with that behaviour
        int64_t runs;                 // then the clock runs that long
    };
    const Case cases[] = {
        {"at its bound", kMax, std::nullopt, 0},
        {"run up to its bound", kMax - 5000, std::nullopt, 5000},
        {"run past its bound", kMax - 5000, std::nullopt, kDay},
        {"a normal adjustment running", 0, Z::Normal, 10000},
        {"a normal adjustment done", 0, Z::Normal, 60000},
        {"a failing adjustment running", 0, Z::Fail, 10000},
        {"a refused adjustment", 0, Z::Refuse, 10000},
        {"a hanging adjustment", 0, Z::Hang, 10000},
        {"a hanging adjustment a day on", 0, Z::Hang, kDay},
        {"an ignored adjustment", 0, Z::Ignore, 10000},
        {"an adjustment started at the bound", kMax, Z::Normal, 0},
        {"an adjustment that would end past the bound", kMax - 5000, Z::Normal, 5000},
        {"a hanging adjustment at the bound", kMax - 5000, Z::Hang, kDay},
    };
    auto start = [](SimulatedDevice& d) { return d.write(kZeroPointAdjust.slot, kZeroPointAdjust.index, {1}); };
    auto reading = [](SimulatedDevice& d, Address a) { return d.read(a.slot, a.index).data; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceImage image = defaultImage();
        // The start time is written into the image's clock state, so a device can be made to start
        // at its bound.
        image.setState("clock", std::to_string(c.startsAt));
        SimulatedDevice first(image);
        int64_t clock = 0;
        first.setClock([&clock] { return clock; });
        if (c.adjustment) {
            first.setZeroPointAdjust(*c.adjustment);
            start(first);
        }
        clock += c.runs;
        reading(first, kZeroPointAdjust);
        // Reading the adjustment register first makes the device take its time from the clock
        // before now() is checked.
        const int64_t stoppedAt = first.now();
        // Device time stops at the bound: the run-past case starts 5000 below kMax and runs a day,
        // yet stops at kMax.
        EXPECT_EQ(stoppedAt, std::min(c.startsAt + c.runs, kMax));

        const DeviceImage written = DeviceImage::parse(first.remembered().toText());
        // Whatever was left running, the saved text must parse back with no problems.
        EXPECT_EQ(SimulatedDevice::imageProblems(written), std::vector<std::string>{});
        SimulatedDevice next(written);
        // 777 is arbitrary; the next device's time comes from the image, not from its clock's
        // value.
        int64_t later = 777;
        next.setClock([&later] { return later; });
        EXPECT_EQ(next.now(), stoppedAt) << "no time lost or gained";
        for (int64_t step : {0, 1000, 30000}) {
            clock += step;
            later += step;
            EXPECT_EQ(next.now(), first.now());
            for (Address a : {kZeroPointAdjust, kZeroPoint, kConverterStatus})
                EXPECT_EQ(reading(next, a), reading(first, a));
        }
        // Starting again on both devices must give the same answer, whether the first still runs
        // or has ended.
        EXPECT_EQ(start(next).errorCode, start(first).errorCode) << "a second start is answered alike";
    }
    // A moving value that holds no number is not written as where it moves from.
    for (const Bytes& notANumber : {Bytes{0x7F, 0xC0, 0x00, 0x01, 0x80}, Bytes{0x7F, 0x80, 0x00, 0x00, 0x80}}) {
        DeviceImage image = defaultImage();
        image.set(kMassFlow.slot, kMassFlow.index, notANumber);
        SimulatedDevice device(image);
        reading(device, kMassFlow);
        EXPECT_EQ(SimulatedDevice::imageProblems(DeviceImage::parse(device.remembered().toText())),
                  std::vector<std::string>{});
    }
}

// An image from a file: every number out of its range is named and taken as not set, so no
// clock wraps and no count overflows.
TEST(SimulatedDeviceImage, NumbersOutOfTheirRangeAreNamedAndTakenAsNotSet) {
    // Both bounds come from the class, so cases at the bound and one past it follow any change to
    // them.
    const std::string kMax = std::to_string(SimulatedDevice::kMaxClockMs);
    const std::string kDay = std::to_string(SimulatedDevice::kMaxAnswerDelayMs);
    struct Case {
        std::string line;
        bool taken;
    };
    const Case cases[] = {
        {"state clock 9223372036854775807", false},
        {"state clock 99999999999999999999", false},
        {"state clock -5", false},
        {"state clock " + std::to_string(SimulatedDevice::kMaxClockMs + 1), false},
        {"state clock " + kMax, true},
        {"state motion-4-26 9223372036854775807/1.5", false},
        {"state motion-4-26 " + kMax + "/1.5", true},
        {"state motion-4-256 0/1.5", false},
        {"state motion-4-26 0/1e39", false},
        {"state adjust-end 9223372036854775807", false},
        {"state bus-address 127", false},
        {"state lost 2", false},
        {"option answer-delay " + kDay, true},
        {"option answer-delay " + std::to_string(SimulatedDevice::kMaxAnswerDelayMs + 1), false},
        {"option answer-delay 9223372036854775807", false},
        {"option busy 2147483648", false},
        {"option lose-after 2147483647", true},
        {"option delay-after 2147483647", true},
        {"option delay-after 2147483648", false},
        {"option error-after -1", false},
        {"option error-after 2147483648", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case appends a single line to a valid default image, so exactly one problem is
        // expected when the line is not taken.
        const DeviceImage image = DeviceImage::parse(defaultImage().toText() + c.line + "\n");
        const auto problems = SimulatedDevice::imageProblems(image);
        if (c.taken) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // The name is the line up to its last space: "state clock -5" gives "state clock does not
        // take '-5'".
        const std::string name = c.line.substr(0, c.line.rfind(' '));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], name + " does not take '" + c.line.substr(c.line.rfind(' ') + 1) + "'");
        // A refused line is taken as not set: clock 0, no answer delay, default bus address, not
        // lost, no adjustment running.
        SimulatedDevice device(image);
        int64_t clock = 1000;
        device.setClock([&clock] { return clock; });
        // The host clock reads 1000, yet the device reads 0: its time counts from its first clock
        // reading.
        EXPECT_EQ(device.now(), 0) << "the clock starts as a new device's";
        EXPECT_EQ(device.answerDelay(), 0);
        EXPECT_EQ(device.busAddress(), SimulatedDevice::kDefaultBusAddress);
        EXPECT_FALSE(device.isLost());
        EXPECT_EQ(device.read(kZeroPointAdjust.slot, kZeroPointAdjust.index).errorCode, 0)
            << "no adjustment runs, no fault counts";
        clock += 60000;
        EXPECT_EQ(device.read(kMassFlow.slot, kMassFlow.index).errorCode, 0) << "values move from where they stand";
        // 60000 ms after that first reading the device remembers a clock of 60000.
        EXPECT_EQ(device.remembered().state("clock"), "60000");
    }
    // Unknown option and state names are each reported, in the order they appear.
    const DeviceImage unknown = DeviceImage::parse("0 17 000C\noption speed 3\nstate mood 1\n");
    EXPECT_EQ(
        SimulatedDevice::imageProblems(unknown),
        (std::vector<std::string>{"option speed is not known to the device", "state mood is not known to the device"}));
}

}  // namespace

namespace {

// A late or an error answer from a given transaction on: the transactions before it, reads and
// writes, are answered as usual, every one from it on is not, and a connection on time. Without
// the count the delay holds for connections too and the error for writes only. The count goes
// down with every transaction and the next device goes on from what is left.
TEST(SimulatedDeviceImage, ALateOrAnErrorAnswerFromAGivenTransactionOn) {
    // With an answer delay, a late transaction reports 700 ms; with an error answer, a hit
    // transaction answers A9.
    constexpr int64_t kLate = 700;
    constexpr uint8_t kError = 0xA9;
    enum class Fault { Late, Error };
    struct Case {
        std::string options;
        Fault fault;
        int from;          // the first transaction that gets it; -1: writes only
        const char* left;  // the count the device remembers after five transactions
    };
    const Case cases[] = {
        {"option answer-delay 700\n", Fault::Late, 0, ""},
        {"option answer-delay 700\noption delay-after 0\n", Fault::Late, 0, "0"},
        {"option answer-delay 700\noption delay-after 1\n", Fault::Late, 1, "0"},
        {"option answer-delay 700\noption delay-after 4\n", Fault::Late, 4, "0"},
        {"option answer-delay 700\noption delay-after 7\n", Fault::Late, 7, "2"},
        {"option error-answer A9\n", Fault::Error, -1, ""},
        {"option error-answer A9\noption error-after 0\n", Fault::Error, 0, "0"},
        {"option error-answer A9\noption error-after 3\n", Fault::Error, 3, "0"},
        {"option error-answer A9\noption error-after 5\n", Fault::Error, 5, "0"},
    };
    // Five transactions: reads at positions 0 and 3, writes at 1, 2 and 4.
    const bool writes[] = {false, true, true, false, true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        SimulatedDevice device(DeviceImage::parse(defaultImage().toText() + c.options));
        // Any -after option makes the fault counted; without one, a delay also applies to the
        // connection and an error only to writes.
        const bool counted = c.options.find("-after") != std::string::npos;
        // A counted delay leaves the connection on time, even when the count starts at 0.
        EXPECT_EQ(device.connectionDelay(), c.fault == Fault::Late && !counted ? kLate : 0);
        for (int k = 0; k < static_cast<int>(std::size(writes)); ++k) {
            SCOPED_TRACE(k);
            const SimulatedDevice::Answer a =
                writes[k] ? device.write(kTagDesc.slot, kTagDesc.index, Bytes(32, 'A' + k)) : device.read(0, 17);
            // A counted fault hits every transaction from position from on; an uncounted error
            // hits writes only, and an uncounted delay hits all (from is 0).
            const bool hit = c.from < 0 ? writes[k] : k >= c.from;
            EXPECT_EQ(a.delayMs, c.fault == Fault::Late && hit ? kLate : 0);
            EXPECT_EQ(a.errorCode, c.fault == Fault::Error && hit ? kError : 0);
            // Writes return no data, and neither does a read answered with an error.
            EXPECT_EQ(a.data.empty(), writes[k] || (c.fault == Fault::Error && hit));
        }
        const DeviceImage kept = DeviceImage::parse(device.remembered().toText());
        // The count drops by one per transaction and stops at 0: delay-after 7 leaves 2 after
        // five, delay-after 4 leaves 0; with no count the option stays empty.
        EXPECT_EQ(kept.option(c.fault == Fault::Late ? "delay-after" : "error-after"), c.left);
        EXPECT_TRUE(SimulatedDevice::imageProblems(kept).empty());
        SimulatedDevice next(kept);
        // The next device's first read is hit when the fault is counted and exhausted (left 0), or
        // uncounted for reads (left empty, from 0); with delay-after 7 two transactions remain, so
        // that read is on time, and an uncounted error never hits reads.
        const bool hitNext = c.from >= 0 && (std::string(c.left).empty() || std::string(c.left) == "0");
        const SimulatedDevice::Answer a = next.read(0, 17);
        EXPECT_EQ(a.delayMs, c.fault == Fault::Late && hitNext ? kLate : 0) << "the next device";
        EXPECT_EQ(a.errorCode, c.fault == Fault::Error && hitNext ? kError : 0) << "the next device";
    }
}

}  // namespace
