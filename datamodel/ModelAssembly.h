#pragma once
// The seam between the data model and the parameter dictionary: the data model calls these
// three, the dictionary defines them.

#include <cstdint>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// Builds every element of the model into the context's parameter collection, and the channels.
void CreateDataModel(const PXKRT02::IDTMContextPtr& context);

// Runs the rules for one changed element. level is the nesting depth of the change: 1 for a
// change from outside the rules, one more for each change a rule makes while handling another.
// Errors pass on to the data model.
void OnDataChanged(const std::shared_ptr<clsDataElement>& element, const PXKRT02::IDTMContextPtr& context,
                   int32_t level);

// Recomputes the values and display formats derived from element; bLanguageChanged after a
// language switch. Never raises.
void RefreshDependentValues(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

}  // namespace QDV730DTM
