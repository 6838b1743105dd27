#include "pages/common/DeviceWrite.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "core/Trace.h"
#include "datamodel/Codec.h"
#include "datamodel/ConversionsElement.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/ZeroPointAdjustment.h"
#include "pages/common/PageBase.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParamSite.h"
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

constexpr const char* kFactoryResetPath = "PHYS/FACTORY_RESET";
constexpr const char* kResetsPath = "TRANS/1/FlowCori/MANU/_resets";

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
    std::vector<std::shared_ptr<clsDataElement>> marked;
    for (const auto& name : elements)
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(name))) {
            e->SetStatusFlag(sf::MarkedForUpload);
            marked.push_back(std::move(e));
        }
    std::string processId = NewGuidString(false);
    auto online = context->OnlineProcess();
    auto reading = std::make_shared<ReadButtonRun>(callback);
    if (online && online->StartUpload(processId, "", 0, sf::MarkedForUpload, 0, 0, reading)) {
        // The user asks for the device's values: what was typed and not sent is given back once
        // the reads are on their way, and their answers show what the device holds.
        for (const auto& e : marked)
            for (const auto& member : CodedElements(e, *parameters)) GiveWayToDevice(*parameters, *member);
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
    // The page closes before its command's end reached it: the command ends as Closed, what it
    // marked gives way to the device's values (unless another page's write still has to send
    // it), and a command the device has not confirmed is not kept, nor a value typed and not
    // sent, so the data set shows what it held before and not a value that never went out.
    running_.reset();
    next_.End();
    typed_.End();
    live_.clear();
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

PendingWrites::Batch& DeviceWrite::batch(PendingWrites::Batch& b) {
    if (!b) b = PendingWrites::Batch(page_.GetDTMContext());
    return b;
}

void DeviceWrite::SetCommand(const std::string& path, const com::Variant& value) {
    auto context = page_.GetDTMContext();
    auto e = context ? std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(path)) : nullptr;
    // Marked at once: the question comes before the command starts.
    if (e) batch(next_).Command(e, value);
}

bool DeviceWrite::Typed(const std::shared_ptr<clsDataElement>& e, const com::Variant& value) {
    if (!e || !HasDeviceAddress(*e)) return false;
    batch(typed_).Command(e, value);
    return true;
}

void DeviceWrite::WriteBackAsRead(const std::string& path) { live_.push_back(path); }

DeviceWrite::Elements DeviceWrite::commandWrites(PXKRT02::IDTMContext& context,
                                                 std::span<const Request> requests) const {
    auto parameters = context.Parameters();
    Elements elements;
    for (const auto& request : requests) {
        if (!request.write || std::find(live_.begin(), live_.end(), request.element) != live_.end()) continue;
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(request.element)))
            elements.push_back(std::move(e));
    }
    return elements;
}

bool DeviceWrite::RefuseTyped(std::span<const Request> requests, const std::string& procedure,
                              const std::optional<std::string>& text) {
    auto context = page_.GetDTMContext();
    if (!context || !refuseTyped(commandWrites(*context, requests), procedure, text)) return false;
    notSent(Result::Refused);
    return true;
}

DeviceWrite::Result DeviceWrite::notSent(Result result) {
    // The command gives back the values it replaced, typed ones it took too, and the next read
    // shows the device's value again where no other write waits.
    next_.End();
    return result;
}

bool DeviceWrite::refuseTyped(const Elements& writes, const std::string& procedure,
                              const std::optional<std::string>& text) {
    auto context = page_.GetDTMContext();
    auto site = std::dynamic_pointer_cast<PXKCTL01::ctlParamSite>(page_.find("ctlParamSite1"));
    if (!context || !site) return false;
    auto parameters = context->Parameters();
    for (const auto& link : site->links()) {
        const auto field = link->ParameterCtl();
        if (!field || !field->HoldsTextNotTaken()) continue;
        const auto bound = std::dynamic_pointer_cast<clsDataElement>(link->DataElement());
        const bool carried = std::any_of(writes.begin(), writes.end(), [&](const auto& element) {
            const Elements coded = CodedElements(element, *parameters);
            return std::find(coded.begin(), coded.end(), bound) != coded.end();
        });
        if (!carried) continue;
        trace(page_, procedure, "Input not taken");
        RefuseCommand(context, PXKRT02::CommandReport::Cause::Input,
                      text ? *text : GetLangText(context, "input_not_taken", field->LabelText()),
                      PXKRT02::msgbox::Exclamation);
        return true;
    }
    return false;
}

DeviceWrite::Result DeviceWrite::Send(const std::optional<std::string>& question, std::span<const Request> requests,
                                      const std::string& procedure, const std::string& failureTrace,
                                      const std::function<void()>& onOpen, const std::function<void()>& onBusy) {
    auto context = page_.GetDTMContext();
    // What the page set is what goes out and what the element shows meanwhile: a read answered
    // before the write (another page's cyclic reading, a read queued first) leaves it as it is.
    // A value typed for a member of a record written goes with the record.
    const Elements writes = context ? commandWrites(*context, requests) : Elements();
    live_.clear();
    if (refuseTyped(writes, procedure, std::nullopt)) return notSent(Result::Refused);
    for (const auto& element : writes)
        for (const auto& e : CodedElements(element, *context->Parameters())) {
            if (typed_) batch(next_).Take(typed_, e);
            batch(next_).Mark(e);
        }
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
                              },
                              onBusy});
    if (!start.run) return notSent(start.result);
    // Each write carries what its page set, whatever another page's command puts into the
    // element before it goes out: its bytes are built now and held with it.
    auto communication = context->Communication();
    auto parameters = context->Parameters();
    for (const auto& request : communication->GetProcessRequests(group_->ProcessId())) {
        auto element = std::dynamic_pointer_cast<clsDataElement>(request->Element());
        if (!request->IsWriteRequest() || std::find(writes.begin(), writes.end(), element) == writes.end()) continue;
        for (const auto& e : CodedElements(element, *parameters)) batch(next_).Queued(e, request);
        communication->HoldWriteData(request);
    }
    running_.emplace(RunningCommand{std::move(*start.run), std::move(next_)});
    return start.result;
}

DeviceWrite::Result DeviceWrite::FactoryReset(const com::Variant& value, const std::string& procedure) {
    static const Request requests[] = {
        {kFactoryResetPath, true},
        {"PHYS/DIAGNOSIS", false},
        {"PHYS/DIAGNOSIS_EXTENSION", false},
    };
    return ConfirmedCommand(value, requests, procedure, "");
}

DeviceWrite::Result DeviceWrite::ConverterCommand(int16_t value, const std::string& procedure,
                                                  const std::string& failureTrace) {
    static const Request requests[] = {{kResetsPath, true}, {ConverterStatusPath(), false}};
    return ConfirmedCommand(com::Variant(value), requests, procedure, failureTrace);
}

DeviceWrite::Result DeviceWrite::ConfirmedCommand(const com::Variant& value, std::span<const Request> requests,
                                                  const std::string& procedure, const std::string& failureTrace) {
    const std::string& path = requests.front().element;
    SetCommand(path, value);
    auto context = page_.GetDTMContext();
    auto element = context ? std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Item(path)) : nullptr;
    return Send(Question("acknowledge_reset", element ? GetValueText(*element) : ""), requests, procedure,
                failureTrace);
}

bool DeviceWrite::IsOwnProcess(const std::string& processId) const { return group_ && group_->IsOwnProcess(processId); }

bool DeviceWrite::Ended(const std::string& processId, int32_t result) {
    if (!IsOwnProcess(processId) || !running_) return false;
    RunningCommand command = std::move(*running_);
    running_.reset();
    // A write that got no answer keeps no mark that would hide the device's value from reads, and
    // a command the device did not take gives back the value it replaced, or a refused command
    // would read as done.
    command.writes.End();
    return CommandRunEnded(page_.GetDTMContext(), command.report, result);
}

bool DeviceWrite::Finished(const std::string& processId, int32_t result) {
    if (!IsOwnProcess(processId)) return false;
    Ended(processId, result);
    group_->CloseConnection();
    return true;
}

}  // namespace QDV730DTM
