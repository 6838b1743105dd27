#pragma once
// The manufacturer's own parameters of the physical block and of the transducer block, and the
// rules of the transducer block's manufacturer variables.

#include <cstdint>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// The "PHYS/MANU/" parameters, "PHYS/CHANNEL" and "PHYS/OPERATION_TIME"; registers the units
// of the operating-hours counter.
void CreateModel_ManuSpecPhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext);

// The "MANU/" parameters of transducer block n.
void CreateModel_ManuSpecTransducerBlock(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext);

// A value of transducer block blockNumber changed (its manufacturer variables).
void OnChange_ManuSpecTransducerBlock(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                      const PXKRT02::IDTMContextPtr& ctx);

// Recomputes the derived values of the transducer block.
void OnRead_ManuSpecTransducerBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters,
                                    bool bLanguageChanged);

}  // namespace QDV730DTM
