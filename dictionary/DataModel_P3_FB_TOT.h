#pragma once
// The totalizer function blocks: their path prefix and their parameters. Their rules are in
// Rules_TOT.h.

#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/Rules_TOT.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// "FUNC/" n "/TOT/".
const std::string& GetPathFunctionBlockTOT(int16_t n);

// The parameters of totalizer block n, with defaults that follow the flow the block totals;
// transducer block 1 must exist. option has no effect (the model assembly passes Empty).
void CreateModel_FunctionBlockTOT(int16_t n, const com::Variant& option, const PXKRT02::IDTMContextPtr& DTMContext);

}  // namespace QDV730DTM
