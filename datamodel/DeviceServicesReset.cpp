// The confirmed factory reset: it reads the value list of the command element, so it lives
// with the data model rather than with the other device services.
#include "datamodel/DeviceServicesReset.h"

#include "core/LangTexts.h"
#include "core/TransferOnce.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

namespace {

constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";

// The elements of a reset run: the command first, then the diagnosis it changes.
const TransferRequest kResetRequests[] = {
    {kFactoryReset, true},
    {"PHYS/DIAGNOSIS", false},
    {"PHYS/DIAGNOSIS_EXTENSION", false},
};

std::string questionText(const PXKRT02::IDTMContextPtr& context, const std::string& valueText) {
    const auto dictionary = context->Dictionary();
    if (!dictionary) return "";
    const com::Variant text = dictionary->GetValue(com::Variant("keys"), "acknowledge_reset", "text");
    if (text.isEmpty()) return "";
    std::string question = text.toString();
    for (size_t pos = question.find("%1"); pos != std::string::npos; pos = question.find("%1", pos + valueText.size()))
        question.replace(pos, 2, valueText);
    return question;
}

}  // namespace

std::optional<PXKRT02::CommandRun> AcknowledgeFactoryReset(const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                                                           const PXKRT02::IDTMContextPtr& context,
                                                           const std::shared_ptr<PXKRT02::ITransferGroup>& group) {
    const auto parameters = context ? context->Parameters() : nullptr;
    if (!parameters || !group) throw com::Error(com::err::ObjectVariableNotSet, "DeviceServices");
    const auto command = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(kFactoryReset));
    const std::string valueText = command ? GetValueText(command->ValueList(), command->TransientValue()) : "";
    return TransferOnce(context, group, callback, kResetRequests, {.question = questionText(context, valueText)}).run;
}

}  // namespace QDV730DTM
