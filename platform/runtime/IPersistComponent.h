#pragma once
// A component saved and loaded with the instance data.

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IPersistComponent : virtual com::Object {
    // Prepares a new instance; source may carry the data to start from (or be nullptr).
    virtual bool InitNew(const com::ObjectPtr& source) = 0;
    virtual bool ReadFromPropBag(com::PropertyBag& bag) = 0;
    virtual bool WriteToPropBag(com::PropertyBag& bag) = 0;
};

}  // namespace PXKRT02
