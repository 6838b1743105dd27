#pragma once
// The rules of the analog input blocks: the write protection of OUT follows the actual mode,
// the output values follow the output scale's unit, the process-value scale follows the unit
// of the transducer variable the channel selects, and display formats follow the decimal point.

#include <cstdint>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of analog input block blockNumber changed.
void OnChange_FunctionBlockAI(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                              const PXKRT02::IDTMContextPtr& ctx);

// Recomputes what follows from element: the output unit and the block's unit text.
// bLanguageChanged (a language switch) announces nothing.
void OnRead_FunctionBlockAI(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

// Moves target to the unit that unitElement (the block's "OUT_SCALE/Unit") holds.
void UpdateUnit_FunctionBlockAI(PXKRT02::IParameters& parameters, const clsDataElement& unitElement,
                                const std::shared_ptr<clsDataElement>& target, bool bLanguageChanged);

// Recomputes what follows from element: the units of the channel's variable and the display
// formats of the output values.
void OnRead_ManuSpecFunctionBlockAI(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

}  // namespace QDV730DTM
