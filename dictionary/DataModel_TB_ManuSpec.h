#pragma once
// The manufacturer's own parameters of the Coriolis transducer block ("MANU/" behind the block
// prefix): fifteen further measured values, their view records, the service, calibration and
// concentration parameters, the reset command, the density calibration, the block's view 1,
// and the DTM's own zero-point display item.

#include <cstdint>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// The manufacturer parameters of transducer block n; its profile parameters must exist (the
// view records copy them).
void CreateModel_TransducerBlockManu(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
