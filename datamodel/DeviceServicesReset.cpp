// The confirmed factory reset: it reads the value list of the command element, so it lives
// with the data model rather than with the other device services.
#include "datamodel/DeviceServicesReset.h"

#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

namespace {

constexpr const char* kFactoryReset = "PHYS/FACTORY_RESET";

// The elements of a reset run: the command first, then the diagnosis it changes.
struct ResetRequest {
    const char* element;
    bool isWrite;
};
constexpr ResetRequest kResetRequests[] = {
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

void tellUser(const PXKRT02::IDTMContextPtr& context, const std::string& key) {
    context->MsgBox(GetLangText(context, key), PXKRT02::msgbox::OKOnly);
}

}  // namespace

std::string AcknowledgeFactoryReset(const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                                    const PXKRT02::IDTMContextPtr& context,
                                    const std::shared_ptr<PXKRT02::ITransferGroup>& group) {
    const auto parameters = context ? context->Parameters() : nullptr;
    if (!parameters || !group) throw com::Error(com::err::ObjectVariableNotSet, "DeviceServices");
    const auto command = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(kFactoryReset));
    const std::string valueText = command ? GetValueText(command->ValueList(), command->TransientValue()) : "";

    constexpr int32_t kYesNoQuestionNoDefault =
        PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Question | PXKRT02::msgbox::DefaultButton2;
    if (context->MsgBox(questionText(context, valueText), kYesNoQuestionNoDefault) != PXKRT02::msgbox::Yes) return "";

    // The user said Yes: from here on a reset that does not go out is told, never dropped.
    if (group->IsBusy() != 0) {
        tellUser(context, "error_at_write_status");
        return "";
    }
    if (group->OpenConnection() != 0) {
        tellUser(context, "error_at_connect");
        return "";
    }
    for (const auto& request : kResetRequests) {
        if (group->AddDataExchangeRequest(parameters->Item(request.element), request.isWrite) != 0 && request.isWrite) {
            group->CloseConnection();
            tellUser(context, "error_at_write_status");
            return "";
        }
    }
    if (group->ExecuteDataExchangeRequests(callback, -1, -1) != 0) {
        group->CloseConnection();
        tellUser(context, "error_at_write_status");
        return "";
    }
    return group->ProcessId();
}

}  // namespace QDV730DTM
