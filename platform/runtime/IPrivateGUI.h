#pragma once
// What the runtime calls on every registered page.

#include <cstdint>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IPrivateGUI : virtual com::Object {
    // The page is to close itself; False when it refuses.
    virtual bool CloseGUI() = 0;
    virtual void LockStateChanged(bool locked) = 0;
    // One element changed (value, unit or status).
    virtual void ParameterChanged(const IPrivateDataElementPtr& element) = 0;
    // The data set as a whole changed.
    virtual void ParameterSetChanged() = 0;
    // Commit the value being edited now.
    virtual void ValidateParameters() = 0;
    // A full locale id or a primary language id; receivers accept both.
    virtual void SetLanguage(int32_t languageId) = 0;
};

}  // namespace PXKRT02
