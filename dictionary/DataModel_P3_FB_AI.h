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
std::string GetPathFunctionBlockAI(int16_t n);

// The parameters of analog input block n, with defaults that follow the transducer variable the
// block reads; transducer block 1 must exist.
void CreateModel_FunctionBlockAI(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

// A function block's alarm record prefix name "/" at relIndex: unacknowledged, state, time
// stamp, subcode and the value in unit. Shared by the analog input and totalizer blocks.
void CreateFunctionBlockAlarm(PXKRT02::IParameters& parameters, const std::string& prefix,
                              ProfibusBlockFlags blockType, int16_t blockNumber, const std::string& name,
                              int16_t relIndex, int32_t unit);

// A view member: a copy of an element of the block at relative index 224.
struct ViewMember {
    const char* path;
    const char* source;
    int16_t dataPosition;
};
void CreateViewMembers(PXKRT02::IParameters& parameters, const std::string& prefix, const ViewMember* members,
                       size_t count);

}  // namespace QDV730DTM
