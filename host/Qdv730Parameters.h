#pragma once
// What the simulated device knows of its own parameters: every DP-V1 address of the QDV730
// with its name, access and factory value, the view records that the device composes from
// other parameters, and the addresses of the device commands.

#include <cstdint>
#include <string>
#include <vector>

#include "host/DeviceImage.h"

namespace host::qdv730 {

enum class Access { ReadOnly, Writable, Command };

struct Parameter {
    uint8_t slot;
    uint8_t index;
    std::string name;  // the DTM's parameter path, for comments and logs
    Access access;
    bool secret;  // a code or password: never shown or logged in clear
};

// A view record: the concatenation of other entries of the same slot, composed on every read.
struct View {
    uint8_t slot;
    uint8_t index;
    std::vector<uint8_t> members;  // indexes, in record order
};

struct Address {
    uint8_t slot;
    uint8_t index;
};

// Addresses the device's own behaviour refers to.
inline constexpr Address kDeviceManId{0, 26};
inline constexpr Address kDeviceId{0, 27};
inline constexpr Address kDiagnosis{0, 29};
inline constexpr Address kDiagnosisExtension{0, 30};
inline constexpr Address kWriteLocking{0, 34};
inline constexpr Address kFactoryReset{0, 35};
inline constexpr Address kServicePassword{0, 72};
inline constexpr Address kSupervisorPassword{0, 74};
inline constexpr Address kAccessRights{0, 75};
inline constexpr Address kZeroPoint{9, 28};
inline constexpr Address kZeroPointAdjust{9, 29};
inline constexpr Address kMass{9, 120};
inline constexpr Address kVolume{9, 124};
inline constexpr Address kSolute{9, 128};
inline constexpr Address kConverterStatus{9, 143};
inline constexpr Address kZeroCalDuration{9, 164};
inline constexpr Address kResets{9, 224};
inline constexpr Address kTotal4{4, 26};
inline constexpr Address kTotal8{8, 26};
inline constexpr Address kMassFlow{9, 37};
inline constexpr Address kVolumeFlow{9, 33};
inline constexpr Address kDensity{9, 41};
inline constexpr Address kTemperature{9, 45};

// Function blocks 1 to 8 sit in the slots of their numbers; indexes are the block's own.
inline constexpr uint8_t kFirstFunctionBlock = 1;
inline constexpr uint8_t kLastFunctionBlock = 8;
namespace fb {
inline constexpr uint8_t kTargetMode = 21;
inline constexpr uint8_t kModeBlock = 22;     // actual, permitted, normal
inline constexpr uint8_t kAlarmSummary = 23;  // current, unacknowledged, unreported, disabled
inline constexpr uint8_t kOut = 26;           // value (single) and status; TOTAL of a totalizer
inline constexpr uint8_t kAiChannel = 30;
inline constexpr uint8_t kAiFirstAlarm = 46;  // HI_HI_ALM, HI_ALM, LO_ALM, LO_LO_ALM
inline constexpr uint8_t kAiSimulate = 50;    // status, value (single), enabled
inline constexpr uint8_t kTotFirstAlarm = 38;
}  // namespace fb
// A block mode byte.
inline constexpr uint8_t kModeAuto = 8;
inline constexpr uint8_t kModeManual = 16;
inline constexpr uint8_t kModeOutOfService = 128;
// A channel names a transducer variable: 256 plus its index in the transducer block less 16.
inline constexpr Address channelAddress(unsigned channel) { return {9, static_cast<uint8_t>((channel & 0xFF) + 16)}; }

// The values of the device commands.
namespace command {
// PHYS/WRITE_LOCKING, as a profile device takes it: 0 locks, 2457 (0x0999) unlocks.
inline constexpr unsigned kLock = 0;
inline constexpr unsigned kUnlock = 2457;
// PHYS/FACTORY_RESET: each command has its service-page value and the one its value list names.
inline constexpr unsigned kFactoryDefaults = 1;
inline constexpr unsigned kWarmStart = 7097;
inline constexpr unsigned kWarmStartListed = 2506;
inline constexpr unsigned kAddressReset = 7031;
inline constexpr unsigned kAddressResetListed = 2712;
inline constexpr unsigned kEnableServiceCode = 59689;
// TRANS/1/FlowCori/MANU/_resets.
inline constexpr unsigned kInstrumentReset = 0;
inline constexpr unsigned kTotalizerReset = 1;
inline constexpr unsigned kErrorAcknowledge = 2;
// TRANS/1/FlowCori/ZERO_POINT_ADJUST.
inline constexpr unsigned kZeroPointStop = 0;
inline constexpr unsigned kZeroPointStart = 1;
}  // namespace command

// In slot and index order.
const std::vector<Parameter>& parameters();
const Parameter* parameterAt(uint8_t slot, uint8_t index);
const std::vector<View>& views();
const View* viewAt(uint8_t slot, uint8_t index);

// A device fresh from the factory, with realistic values.
DeviceImage defaultImage();

}  // namespace host::qdv730
