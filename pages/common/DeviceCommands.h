#pragma once
// The command values the service pages write to the device, in one place.

#include <cstdint>

namespace QDV730DTM::devcmd {

// "PHYS/WRITE_LOCKING": the profile's values, 0 locked and 2457 (0x0999) unlocked, the one the
// element starts with.
inline constexpr int16_t kWriteLockOn = 0;
inline constexpr int16_t kWriteLockOff = 2457;

// "PHYS/FACTORY_RESET"
inline constexpr int16_t kFactoryReset = 1;
inline constexpr int16_t kWarmStart = 7097;
inline constexpr int16_t kAddressReset = 7031;
inline constexpr int16_t kAddressResetProfile = 2712;
inline constexpr int32_t kEnableServiceCode = 59689;

// "TRANS/1/FlowCori/MANU/_resets"
inline constexpr int16_t kInstrumentReset = 0;
inline constexpr int16_t kTotalizerReset = 1;
inline constexpr int16_t kErrorAcknowledge = 2;

// "TRANS/1/FlowCori/ZERO_POINT_ADJUST"
inline constexpr int16_t kStartZeroPointAdjust = 1;

// The bus address a device takes after an address reset.
inline constexpr int16_t kResetBusAddress = 126;

}  // namespace QDV730DTM::devcmd
