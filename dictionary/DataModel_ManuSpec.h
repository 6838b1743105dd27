#pragma once
// The manufacturer's own parameters of the physical block.

#include <cstdint>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// The "PHYS/MANU/" parameters, "PHYS/CHANNEL" and "PHYS/OPERATION_TIME"; registers the units
// of the operating-hours counter.
void CreateModel_ManuSpecPhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
