#pragma once
// The rules of the transducer block: a unit change re-expresses the values and limits measured
// in that unit and the scales of the analog input blocks that read the variable; what a read of
// the adjustment command or the converter status tells goes to the zero-point adjustment
// (dictionary/ZeroPointAdjustment.h).

#include <cstdint>
#include <memory>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of transducer block blockNumber changed (its profile variables).
void OnChange_TransducerBlock(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                              const PXKRT02::IDTMContextPtr& ctx);

// The same for the manufacturer variables; a read of the zero-point adjustment's command or the
// converter status is told to the adjustment.
void OnChange_TransducerBlockManu(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                  const PXKRT02::IDTMContextPtr& ctx);

// After a read: the transducer block derives nothing from its values.
void OnRead_ManuSpecTransducerBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

// Brings the process-value scale and the simulation value of every analog input block whose
// CHANNEL is channel to the unit unitElement now holds.
void UpdateChannelScaling_TransducerBlock(const clsDataElement& unitElement, const com::Variant& channel,
                                          const PXKRT02::IDTMContextPtr& ctx);

}  // namespace QDV730DTM
