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
#include "platform/ui/Control.h"

namespace QDV730DTM {

namespace {

std::shared_ptr<PXKRT02::IPrivateProcess> callbackOf(PageBase& page) {
    return std::dynamic_pointer_cast<PXKRT02::IPrivateProcess>(page.shared_from_this());
}

void trace(const PageBase& page, const std::string& procedure, const std::string& message) {
    WriteTrace(page.className() + "-" + procedure, message, page.GetDTMContext());
}

// Stands between a read button's upload and its page: holds the reading's run and ends it by
// the upload's result, then hands the page the upload's progress and end. The upload runs on when
// the page closes; its end is reported all the same while the instance is there.
class ReadButtonRun : public PXKRT02::IPrivateProcess {
  public:
    explicit ReadButtonRun(const std::shared_ptr<PXKRT02::IPrivateProcess>& page) : page_(page) {}

    // The upload has started under processId.
    void Begin(const PXKRT02::IDTMContextPtr& context, const std::string& processId) {
        run_ = PXKRT02::CommandRun::Begin(context, processId);
    }
    void OnProcessProgress(const std::string& processId, int32_t done, int32_t total) override {
        if (auto page = page_.lock()) page->OnProcessProgress(processId, done, total);
    }
    void OnProcessFinished(const std::string& processId, int32_t result) override {
        if (run_) run_->End(run_->ByResult(result));
        if (auto page = page_.lock()) page->OnProcessFinished(processId, result);
    }

  private:
    std::weak_ptr<PXKRT02::IPrivateProcess> page_;
    std::optional<PXKRT02::CommandRun> run_;
};

}  // namespace

std::string StartReadUpload(const PXKRT02::IDTMContextPtr& context, const std::vector<std::string>& elements,
                            const std::shared_ptr<PXKRT02::IPrivateProcess>& callback) {
    if (!context) throw com::Error(com::err::ObjectVariableNotSet, "DeviceWrite");
    auto parameters = context->Parameters();
    for (const auto& name : elements)
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(name)))
            e->SetStatusFlag(sf::MarkedForUpload);
    std::string processId = NewGuidString(false);
    auto online = context->OnlineProcess();
    auto reading = std::make_shared<ReadButtonRun>(callback);
    if (online && online->StartUpload(processId, "", 0, sf::MarkedForUpload, 0, 0, reading)) {
        reading->Begin(context, processId);
        return processId;
    }
    const std::string text = GetLangText(context, "cannot_start_param_upload");
    context->MsgBox(text, PXKRT02::msgbox::OKOnly);
    ReportRefused(context, PXKRT02::CommandReport::Cause::None, text);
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
    auto context = page_.GetDTMContext();
    run_.reset();  // a run under way ends as Closed
    if (group_ && group_->IsBusy() != 0 && sent_) {
        // The page closes before its run ended: a command the device has not confirmed is not
        // kept, so the data set shows what it held before and not a value that never went out.
        sent_->ClearStatusFlag(sf::CommandInProgress);
        if (context) putBack(*context);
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

void DeviceWrite::EndCommand(std::optional<PXKRT02::CommandRun> run) {
    const bool started = run.has_value();
    if (started) run_ = std::move(run);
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

DeviceWrite::Result DeviceWrite::Run(const std::optional<std::string>& question, std::span<const Request> requests,
                                     const std::string& procedure, const std::string& failureTrace,
                                     const std::function<void()>& onOpen) {
    auto context = page_.GetDTMContext();
    TransferStart start;
    if (context && group_)
        start = TransferOnce(context, group_, callbackOf(page_), requests,
                             {question,
                              [&] {
                                  trace(page_, procedure, "OpenConnection succeeded");
                                  if (onOpen) onOpen();
                              },
                              [&] {
                                  if (!failureTrace.empty()) trace(page_, procedure, failureTrace);
                              }});
    const Result result = start.result;
    EndCommand(std::move(start.run));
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

bool DeviceWrite::Ended(const std::string& processId, int32_t result) {
    if (!IsOwnProcess(processId)) return false;
    ReleaseMarks(processId);
    if (!run_) return false;
    auto run = std::move(*run_);
    run_.reset();
    return CommandRunEnded(page_.GetDTMContext(), run, result);
}

bool DeviceWrite::Finished(const std::string& processId, int32_t result) {
    if (!IsOwnProcess(processId)) return false;
    Ended(processId, result);
    group_->CloseConnection();
    return true;
}

}  // namespace QDV730DTM
