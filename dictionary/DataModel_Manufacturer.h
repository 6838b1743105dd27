#pragma once
// The manufacturer's own parameters of the physical block and of the Coriolis transducer block
// ("MANU/" behind the block prefix). Of the transducer: fifteen further measured values, their
// view records, the service, calibration and concentration parameters, the reset command, the
// density calibration, the block's view 1, and the DTM's own zero-point display item.

#include <cstdint>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// The "PHYS/MANU/" parameters, "PHYS/CHANNEL" and "PHYS/OPERATION_TIME"; registers the units
// of the operating-hours counter.
void CreateModel_ManuSpecPhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext);

// The manufacturer parameters of transducer block n; its profile parameters must exist (the
// view records copy them).
void CreateModel_TransducerBlockManu(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
