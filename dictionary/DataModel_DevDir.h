#pragma once
// The device directory: the block structure of the device in the layout of the PA profile.

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// The "DEVICE_DIR/" elements, all static and never exchanged with the device.
void CreateModel_DeviceDirectory(PXKRT02::IParameters& parameters);

}  // namespace QDV730DTM
