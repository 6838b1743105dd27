#pragma once
// The seam between the data model and the parameter dictionary: the data model calls these
// through the table it is made with; the dictionary supplies them (DictionaryAssembly),
// so the data model knows nothing of the dictionary.

#include <cstdint>
#include <memory>

#include "platform/com/Object.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

struct ModelAssembly {
    // Builds every element of the model into the context's parameter collection, and the channels.
    void (*createDataModel)(const PXKRT02::IDTMContextPtr& context) = nullptr;

    // Runs the rules for one changed element. level is the nesting depth of the change: 1 for a
    // change from outside the rules, one more for each change a rule makes while handling another.
    // Errors pass on to the data model.
    void (*onDataChanged)(const std::shared_ptr<clsDataElement>& element, const PXKRT02::IDTMContextPtr& context,
                          int32_t level) = nullptr;

    // Recomputes the values and display formats derived from element; bLanguageChanged after a
    // language switch. Never raises.
    void (*refreshDependentValues)(const std::shared_ptr<clsDataElement>& element,
                                   const std::shared_ptr<PXKRT02::IParameters>& parameters,
                                   bool bLanguageChanged) = nullptr;

    // Where a download writes element among its other writes; nullptr: every element in order.
    PXKRT02::DownloadPlace (*downloadPlace)(const clsDataElement& element) = nullptr;

    // What the rules keep of the device between its answers, made once for each model; nullptr:
    // they keep nothing.
    std::shared_ptr<com::Object> (*createDeviceRecord)() = nullptr;
};

// What the rules read of a change that comes with the device's answer.
struct IDeviceAnswers : virtual com::Object {
    // The change under way comes with the device's answer to a read: the element holds what the
    // device reported (unless the answer was an error).
    virtual bool TakingReadAnswer() const = 0;
    // The record the rules keep of the device (ModelAssembly::createDeviceRecord); nullptr for none.
    virtual com::Object* DeviceRecord() const = 0;
};

// What the rules read of the data model beside its unit table.
struct IModelValidationState : virtual com::Object {
    // True while the whole data set is being re-validated.
    virtual bool ProcessingCompleteValidation() const = 0;
};

// Whether the rules run now for the whole data set, as they do after every bulk change, and not
// for an element that changed: false for a model that does not tell.
template <class Model>
bool ProcessingCompleteValidation(const std::shared_ptr<Model>& dataModel) {
    const auto state = com::query<IModelValidationState>(dataModel);
    return state && state->ProcessingCompleteValidation();
}

}  // namespace QDV730DTM
