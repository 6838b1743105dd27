#pragma once
// The rules of the transducer block: a unit change re-expresses the values and limits measured
// in that unit and the scales of the analog input blocks that read the variable; the DTM's
// zero-point display item follows the device's adjustment command and what it reports of the
// latest adjustment.

#include <cstdint>
#include <memory>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of transducer block blockNumber changed (its profile variables).
void OnChange_TransducerBlock(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                              const PXKRT02::IDTMContextPtr& ctx);

// The same for the manufacturer variables and the zero-point adjustment.
void OnChange_TransducerBlockManu(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                  const PXKRT02::IDTMContextPtr& ctx);

// The converter status of transducer block blockNumber, as last read from the device, says its
// latest zero-point adjustment failed ("Zero adjustment failed"). The device clears that as it
// starts the next one.
bool ReportsZeroAdjustmentFailed(const PXKRT02::IParameters& parameters, int16_t blockNumber);

// After a read: the transducer block derives nothing from its values.
void OnRead_ManuSpecTransducerBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

// Brings the process-value scale and the simulation value of every analog input block whose
// CHANNEL is channel to the unit unitElement now holds.
void UpdateChannelScaling_TransducerBlock(const clsDataElement& unitElement, const com::Variant& channel,
                                          const PXKRT02::IDTMContextPtr& ctx);

}  // namespace QDV730DTM
