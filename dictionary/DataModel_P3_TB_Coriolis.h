#pragma once
// The Coriolis flow transducer block: its path prefix and its profile parameters. Its rules are
// in Rules_TB.h.

#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/Rules_TB.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// "TRANS/" n "/FlowCori/".
const std::string& GetPathTransducerBlock(int16_t n);

// The profile parameters of transducer block n; its manufacturer parameters follow
// (CreateModel_TransducerBlockManu).
void CreateModel_TransducerBlock(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
