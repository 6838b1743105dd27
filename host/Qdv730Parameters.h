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

// In slot and index order.
const std::vector<Parameter>& parameters();
const Parameter* parameterAt(uint8_t slot, uint8_t index);
const std::vector<View>& views();
const View* viewAt(uint8_t slot, uint8_t index);

// A device fresh from the factory, with realistic values.
DeviceImage defaultImage();

}  // namespace host::qdv730
