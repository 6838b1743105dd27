#pragma once
// The rules of the totalizer blocks: the values in the total unit follow UNIT_TOT, the unit
// chosen is remembered per kind of channel (volume or mass), and a channel change offers that
// kind's unit list and takes back the unit last chosen for it.

#include <cstdint>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of totalizer block blockNumber changed: the eleven values in the total unit follow a
// new UNIT_TOT.
void OnChange_FunctionBlockTOT(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                               const PXKRT02::IDTMContextPtr& ctx);
// The same change: a new UNIT_TOT is remembered for the kind of channel the block totals.
void OnChange_ManuSpecFunctionBlockTOT(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                       const PXKRT02::IDTMContextPtr& ctx);

// Recomputes what follows from element: UNIT_TOT's unit list after a channel change, and the
// display formats of the limits. bLanguageChanged (a language switch) only switches the list.
void OnRead_ManuSpecFunctionBlockTOT(const std::shared_ptr<clsDataElement>& element,
                                     const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

}  // namespace QDV730DTM
