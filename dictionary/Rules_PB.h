#pragma once
// The rules of the physical block: the split of the diagnosis extension, the ident-number
// switch and the text of the operating-hours counter.

#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of the physical block changed.
void OnChange_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters);

// Rebuilds "PHYS/OPERATION_TIME" when element is a member of the operating-hours counter;
// suppress keeps the change unannounced (a language change).
void OnRead_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                  const std::shared_ptr<PXKRT02::IParameters>& parameters, bool suppress);

}  // namespace QDV730DTM
