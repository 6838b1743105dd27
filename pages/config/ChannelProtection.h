#pragma once
// Whether a cyclic channel of the instance is protected: the configuration pages keep the
// fields that feed such a channel from being changed.

#include <cstdint>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// Channel n (from 1) of the parameter collection's channel list; raises for a channel that does
// not exist.
bool IsChannelProtected(const PXKRT02::IDTMContextPtr& context, int32_t channel);

}  // namespace QDV730DTM
