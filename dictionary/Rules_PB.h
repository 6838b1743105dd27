#pragma once
// The rules of the physical block: the split of the diagnosis extension, the ident-number
// switch, the text of the operating-hours counter and the write lock's place in a download.

#include <memory>

#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// A value of the physical block changed.
void OnChange_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters);

// Where a download writes element: the write lock after every other write when it locks the
// device (the device would refuse them), before them when it unlocks it.
PXKRT02::DownloadPlace DownloadPlace_PhysicalBlock(const clsDataElement& element);

// Rebuilds "PHYS/OPERATION_TIME" when element is a member of the operating-hours counter;
// suppress keeps the change unannounced (a language change).
void OnRead_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                  const std::shared_ptr<PXKRT02::IParameters>& parameters, bool suppress);

}  // namespace QDV730DTM
