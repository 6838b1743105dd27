#pragma once
// The analog input function blocks: their path prefix and their parameters. Their rules are in
// Rules_AI.h.

#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/clsDataElement.h"
#include "dictionary/Rules_AI.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// "FUNC/" n "/AI/".
const std::string& GetPathFunctionBlockAI(int16_t n);

// The parameters of analog input block n, with defaults that follow the transducer variable the
// block reads; transducer block 1 must exist.
void CreateModel_FunctionBlockAI(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
