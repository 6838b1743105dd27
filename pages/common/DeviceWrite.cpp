#include "pages/common/DeviceWrite.h"

#include "datamodel/clsDataElement.h"
#include "dtm/PlatformHelpers.h"
#include "dtm/Trace.h"
#include "pages/common/PageBase.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/RuntimeFactory.h"

namespace QDV730DTM {

namespace {

constexpr int32_t kMarkedForUpload = 0x10;
constexpr int32_t kEditedOnline = 0x20;
constexpr int32_t kYesNoQuestionNoDefault =
    PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Question | PXKRT02::msgbox::DefaultButton2;

std::shared_ptr<PXKRT02::IPrivateProcess> callbackOf(PageBase& page) {
    return std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(page.shared_from_this());
}

void trace(const PageBase& page, const std::string& procedure, const std::string& message) {
    WriteTrace(page.className() + "-" + procedure, message, page.GetDTMContext());
}

}  // namespace

void DeviceWrite::Init() {
    auto& make = PXKRT02::RuntimeFactory::instance().transferGroup;
    group_ = make ? make() : nullptr;
    if (group_) group_->Init(page_.GetDTMContext());
}

void DeviceWrite::Exit() {
    if (group_) group_->Exit();
    group_.reset();
}

std::string DeviceWrite::Question(const std::string& key, const std::string& p1) const {
    auto context = page_.GetDTMContext();
    auto dictionary = context ? context->Dictionary() : nullptr;
    if (!dictionary) return "";
    const com::Variant text = dictionary->GetValue(com::Variant("keys"), key, "text");
    if (!text.isString()) return "";
    std::string question = text.asString();
    for (size_t pos = question.find("%1"); pos != std::string::npos; pos = question.find("%1", pos + p1.size()))
        question.replace(pos, 2, p1);
    return question;
}

void DeviceWrite::SetCommand(const char* path, const com::Variant& value) {
    auto context = page_.GetDTMContext();
    command_ = context ? std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(path)) : nullptr;
    if (!command_) return;
    before_ = command_->TransientValue();
    command_->TransientValue(value);
    // Like a value the user typed: a cyclic read of the element must not replace it before the
    // write has gone out (the write's answer clears the mark).
    command_->SetStatusFlag(kEditedOnline);
}

void DeviceWrite::EndCommand(bool started) {
    if (command_ && !started) {
        // Not sent: the next read shows the device's value again.
        command_->ClearStatusFlag(kEditedOnline);
        if (group_ && group_->IsBusy() != 0) command_->TransientValue(before_);
    }
    command_.reset();
    before_ = com::Variant();
}

DeviceWrite::Result DeviceWrite::Run(const std::string& question, std::span<const Request> requests,
                                     const std::string& procedure, const std::string& failureTrace,
                                     const std::function<void()>& onOpen) {
    const Result result = Send(question, requests, procedure, failureTrace, onOpen);
    EndCommand(result == Result::Started);
    return result;
}

DeviceWrite::Result DeviceWrite::Send(const std::string& question, std::span<const Request> requests,
                                      const std::string& procedure, const std::string& failureTrace,
                                      const std::function<void()>& onOpen) {
    auto context = page_.GetDTMContext();
    if (!context || !group_) return Result::NotConfirmed;
    if (context->MsgBox(question, kYesNoQuestionNoDefault) != PXKRT02::msgbox::Yes) return Result::NotConfirmed;
    if (group_->IsBusy() != 0) return Result::Busy;

    if (group_->OpenConnection() == 0) {
        trace(page_, procedure, "OpenConnection succeeded");
        if (onOpen) onOpen();
        auto parameters = context->Parameters();
        for (const Request& r : requests) group_->AddDataExchangeRequest(parameters->Item(r.path), r.write);
    }
    // Run in any case: a group whose connection did not open reports the failure here.
    if (group_->ExecuteDataExchangeRequests(callbackOf(page_), -1, -1) == 0) return Result::Started;
    group_->CloseConnection();
    context->MsgBox(page_.LangText("error_at_write_status"), PXKRT02::msgbox::OKOnly);
    if (!failureTrace.empty()) trace(page_, procedure, failureTrace);
    return Result::Failed;
}

bool DeviceWrite::IsOwnProcess(const std::string& processId) const {
    return group_ && group_->IsOwnProcess(processId);
}

void DeviceWrite::ReleaseMarks(const std::string& processId) {
    auto context = page_.GetDTMContext();
    if (!context || !IsOwnProcess(processId)) return;
    // A write that got no answer keeps no mark that would hide the device's value from reads.
    for (const auto& request : context->Communication()->GetProcessRequests(processId))
        if (request->IsWriteRequest())
            if (auto e = std::dynamic_pointer_cast<clsDataElement>(request->Element())) e->ClearStatusFlag(kEditedOnline);
}

bool DeviceWrite::Finished(const std::string& processId) {
    if (!IsOwnProcess(processId)) return false;
    ReleaseMarks(processId);
    group_->CloseConnection();
    return true;
}

std::string StartReadUpload(PageBase& page, std::span<const char* const> paths, const std::string& procedure) {
    auto context = page.GetDTMContext();
    if (!context) return "";
    auto parameters = context->Parameters();
    for (const char* path : paths)
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(path))) e->SetStatusFlag(kMarkedForUpload);
    std::string processId = NewGuidString(false);
    auto online = context->OnlineProcess();
    if (online && online->StartUpload(processId, "", 0, kMarkedForUpload, 0, 0, callbackOf(page))) return processId;
    context->MsgBox(context->GetText("cannot_start_param_upload"), PXKRT02::msgbox::OKOnly);
    trace(page, procedure, "Cannot start param upload");
    return "";
}

}  // namespace QDV730DTM
