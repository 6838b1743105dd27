#include "pages/common/DeviceWrite.h"

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/PageBase.h"
#include "platform/com/Error.h"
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

constexpr int32_t kOneShot = -1;
constexpr int32_t kYesNoQuestionNoDefault =
    PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Question | PXKRT02::msgbox::DefaultButton2;

std::shared_ptr<PXKRT02::IPrivateProcess> callbackOf(PageBase& page) {
    return std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(page.shared_from_this());
}

void trace(const PageBase& page, const std::string& procedure, const std::string& message) {
    WriteTrace(page.className() + "-" + procedure, message, page.GetDTMContext());
}

}  // namespace

TransferResult TransferOnce(const PXKRT02::IDTMContextPtr& context,
                            const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                            const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                            std::span<const TransferRequest> requests, const TransferSteps& steps) {
    if (!context || !group) throw com::Error(com::err::ObjectVariableNotSet, "DeviceWrite");
    if (steps.question && context->MsgBox(*steps.question, kYesNoQuestionNoDefault) != PXKRT02::msgbox::Yes)
        return TransferResult::NotConfirmed;
    if (group->IsBusy() != 0) return TransferResult::Busy;

    if (group->OpenConnection() == 0) {
        if (steps.onOpen) steps.onOpen();
        auto parameters = context->Parameters();
        for (const auto& r : requests) group->AddDataExchangeRequest(parameters->Item(r.element), r.write);
    }
    // Run in any case: a group whose connection did not open reports the failure here.
    if (group->ExecuteDataExchangeRequests(callback, kOneShot, kOneShot) == 0) return TransferResult::Started;
    group->CloseConnection();
    context->MsgBox(GetLangText(context, "error_at_write_status"), PXKRT02::msgbox::OKOnly);
    if (steps.onFailure) steps.onFailure();
    return TransferResult::Failed;
}

void CloseOwnConnection(const std::shared_ptr<PXKRT02::ITransferGroup>& group, const std::string& processId) {
    if (group && group->IsOwnProcess(processId)) group->CloseConnection();
}

std::string StartReadUpload(const PXKRT02::IDTMContextPtr& context, const std::vector<std::string>& elements,
                            const std::shared_ptr<PXKRT02::IPrivateProcess>& callback) {
    if (!context) throw com::Error(com::err::ObjectVariableNotSet, "DeviceWrite");
    auto parameters = context->Parameters();
    for (const auto& name : elements)
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(name)))
            e->SetStatusFlag(sf::MarkedForUpload);
    std::string processId = NewGuidString(false);
    auto online = context->OnlineProcess();
    if (online && online->StartUpload(processId, "", 0, sf::MarkedForUpload, 0, 0, callback)) return processId;
    context->MsgBox(GetLangText(context, "cannot_start_param_upload"), PXKRT02::msgbox::OKOnly);
    return "";
}

std::string StartReadUpload(PageBase& page, std::span<const char* const> paths, const std::string& procedure) {
    auto context = page.GetDTMContext();
    if (!context) return "";
    std::string processId =
        StartReadUpload(context, std::vector<std::string>(paths.begin(), paths.end()), callbackOf(page));
    if (processId.empty()) trace(page, procedure, "Cannot start param upload");
    return processId;
}

std::shared_ptr<PXKRT02::ITransferGroup> NewTransferGroup(const PXKRT02::IDTMContextPtr& context) {
    auto& make = PXKRT02::RuntimeFactory::instance().transferGroup;
    auto group = make ? make() : nullptr;
    if (!group) throw com::Error(com::err::ClassNotRegistered, "DeviceWrite", "No transfer group");
    group->Init(context);
    return group;
}

void DeviceWrite::Init() { group_ = NewTransferGroup(page_.GetDTMContext()); }

void DeviceWrite::Exit() {
    if (group_ && group_->IsBusy() != 0 && sent_) {
        // The page closes before its run ended: a command the device has not confirmed is not
        // kept, so the data set shows what it held before and not a value that never went out.
        sent_->ClearStatusFlag(sf::CommandInProgress);
        if (auto context = page_.GetDTMContext()) putBack(*context);
    }
    sent_.reset();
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

void DeviceWrite::SetCommand(const std::string& path, const com::Variant& value) {
    auto context = page_.GetDTMContext();
    command_ = context ? std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(path)) : nullptr;
    if (!command_) return;
    before_ = command_->TransientValue();
    command_->TransientValue(value);
    // Like a value the user typed: a cyclic read of the element must not replace it before the
    // write has gone out (the write's answer clears the mark).
    command_->SetStatusFlag(sf::CommandInProgress);
}

void DeviceWrite::EndCommand(bool started) {
    if (command_ && started) {
        sent_ = command_;
        sentBefore_ = before_;
    }
    if (command_ && !started) {
        // Not sent: the next read shows the device's value again.
        command_->ClearStatusFlag(sf::CommandInProgress);
        if (group_ && group_->IsBusy() != 0) command_->TransientValue(before_);
    }
    command_.reset();
    before_ = com::Variant();
}

DeviceWrite::Result DeviceWrite::Run(const std::string& question, std::span<const Request> requests,
                                     const std::string& procedure, const std::string& failureTrace,
                                     const std::function<void()>& onOpen) {
    auto context = page_.GetDTMContext();
    Result result = Result::NotConfirmed;
    if (context && group_)
        result = TransferOnce(context, group_, callbackOf(page_), requests,
                              {question,
                               [&] {
                                   trace(page_, procedure, "OpenConnection succeeded");
                                   if (onOpen) onOpen();
                               },
                               [&] {
                                   if (!failureTrace.empty()) trace(page_, procedure, failureTrace);
                               }});
    EndCommand(result == Result::Started);
    return result;
}

bool DeviceWrite::IsOwnProcess(const std::string& processId) const { return group_ && group_->IsOwnProcess(processId); }

void DeviceWrite::ReleaseMarks(const std::string& processId) {
    auto context = page_.GetDTMContext();
    if (!context || !IsOwnProcess(processId)) return;
    // A write that got no answer keeps no mark that would hide the device's value from reads, and
    // a command the device did not take gives way to the value it replaced, or a refused command
    // would read as done.
    for (const auto& request : context->Communication()->GetProcessRequests(processId))
        if (request->IsWriteRequest())
            if (auto e = std::dynamic_pointer_cast<clsDataElement>(request->Element())) {
                e->ClearStatusFlag(sf::CommandInProgress);
                if (e == sent_ && request->HasFailed()) putBack(*context);
            }
    sent_.reset();
}

void DeviceWrite::putBack(PXKRT02::IDTMContext& context) {
    if (!IsVariantEqual(sent_->TransientValue(), sentBefore_)) {
        sent_->TransientValue(sentBefore_);
        context.Parameters()->NotifyChanged(sent_, "");
    }
}

bool DeviceWrite::Finished(const std::string& processId) {
    if (!IsOwnProcess(processId)) return false;
    ReleaseMarks(processId);
    group_->CloseConnection();
    return true;
}

}  // namespace QDV730DTM
