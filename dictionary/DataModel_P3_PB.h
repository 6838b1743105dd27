#pragma once
// The physical block: the device as a whole (tag, identity, diagnosis, write locking, reset).

#include <cstdint>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// The block object record and the standard parameters of the physical block.
void CreateModel_PhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext);

// A standard parameter of the physical block changed; nothing follows from it.
void OnChange_PhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters);

}  // namespace QDV730DTM
