#include "platform/runtime/OnlineProcess.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "platform/com/FirstFew.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/os/Guid.h"
#include "platform/runtime/CommandRun.h"
#include "platform/runtime/CommunicationManager.h"
#include "platform/runtime/DataExchangeRequest.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/Parameters.h"
#include "platform/runtime/Summary.h"
#include "platform/runtime/Verdict.h"

namespace PXKRT02 {

namespace {

bool isRecord(const std::string& name) { return !name.empty() && name.back() == '/'; }

std::string newProcessId() {
    std::string id = os::guidToString(os::createGuid());
    return id.substr(1, id.size() - 2);
}

// Names as one list: the first few and a count of the rest ("a, b, c, d, e, and 2 more").
std::string namedList(const std::vector<std::string>& names) {
    return com::firstFewJoined(
        names.size(), ", ", [&](size_t k) { return names[k]; },
        [](size_t more) { return "and " + std::to_string(more) + " more"; });
}

// Where a transfer's parameters of one kind are said: one by its name, several by their count,
// the words that fit, and their names.
struct Clause {
    const char* before;
    const char* one;
    const char* many;
};
constexpr Clause kNoValue{"the device has no value for ", ": it keeps the value it had",
                          " parameters: they keep the values they had"};
constexpr Clause kUnfitUploaded{"the device gave ",
                                " a value it cannot hold: it is kept flagged and left out of downloads",
                                " parameters values they cannot hold: they are kept flagged and left out of downloads"};
constexpr Clause kLeftOutNoValue{"", " holds no value: it was left out of the download",
                                 " parameters hold no value: they were left out of the download"};
constexpr Clause kLeftOutUnfit{"",
                               " holds a value it cannot hold: it was left out of the download and keeps that value "
                               "in the project",
                               " parameters hold values they cannot hold: they were left out of the download and "
                               "keep those values in the project"};

void noteNames(std::vector<CommandReport::Note>& notes, const Clause& clause, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string text = clause.before;
    if (names.size() == 1)
        text += names.front() + clause.one;
    else
        text += std::to_string(names.size()) + clause.many + " (" + namedList(names) + ")";
    notes.push_back({UserText(std::move(text))});
}

// What the frame's transfer left out or could not take, and why: the one list its end tells.
// notTaken: an upload's answers not taken, where the upload failed for them alone.
std::vector<CommandReport::Note> transferNotes(const CommunicationManager::RunNotes& run, const KeptBack& keptBack,
                                               const std::vector<NotTakenAnswer>& notTaken) {
    std::vector<CommandReport::Note> notes;
    for (const NotTakenAnswer& n : notTaken)
        notes.push_back({UserText(n.parameter + " not taken: " + n.why + "; it keeps the value it had"), true});
    noteNames(notes, kNoValue, run.noValue);
    noteNames(notes, kUnfitUploaded, run.unfit);
    if (keptBack.kept > 0)
        notes.push_back({UserText(std::to_string(keptBack.kept) + " of the " + std::to_string(keptBack.of) +
                                  " parameters of the download need a higher user level: they stay in the project "
                                  "only")});
    noteNames(notes, kLeftOutNoValue, run.leftOutNoValue);
    noteNames(notes, kLeftOutUnfit, run.leftOutUnfit);
    return notes;
}

// Where an upload failed only because the DTM did not take answers, those answers (the rest of
// the upload is in); none otherwise.
std::vector<NotTakenAnswer> answersNotTaken(int32_t result,
                                            const std::vector<std::shared_ptr<DataExchangeRequest>>& requests) {
    if (result != processresult::RequestFailed) return {};
    std::vector<NotTakenAnswer> notTaken;
    for (const auto& r : requests) {
        if (!r->HasFailed()) continue;
        if (r->NotTaken().empty()) return {};
        notTaken.insert(notTaken.end(), r->NotTaken().begin(), r->NotTaken().end());
    }
    return notTaken;
}

// The sentence the frame's transfer ends with, judged as the frame judges a command, by what the
// process's own transactions came to: the same words for every frame, in plain words.
std::string ownVerdict(bool upload, const std::vector<Exchange>& exchanges, const CommandReport& end) {
    CommandReport judged = end;
    for (const Exchange& e : exchanges)
        if (e.transaction != 0) judged.transactions.push_back(e.transaction);
    std::string text = judge({.subject = upload ? "the upload" : "the download",
                              .exchanges = exchanges,
                              .reports = {&judged, 1},
                              .plain = true})
                           .text;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::shared_ptr<CommunicationManager> OnlineProcess::manager() const {
    auto ctx = context_.lock();
    return ctx ? std::dynamic_pointer_cast<CommunicationManager>(ctx->Communication()) : nullptr;
}

namespace {

// picked less the members of the records it holds: a member travels with its record. nameOf gives
// the name of a picked one.
template <class T, class NameOf>
void dropMembersOfPickedRecords(std::vector<T>& picked, NameOf nameOf) {
    std::set<std::string, std::less<>> records;
    for (const auto& p : picked)
        if (const std::string& name = nameOf(p); isRecord(name)) records.insert(name);
    if (records.empty()) return;
    std::erase_if(picked, [&](const T& p) {
        const std::string_view name = nameOf(p);
        for (size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
             slash = name.find('/', slash + 1))
            if (records.contains(name.substr(0, slash + 1))) return true;
        return false;
    });
}

}  // namespace

std::vector<IPrivateDataElementPtr> TransferElements(const IParameters& parameters, const std::string& path,
                                                     const std::function<bool(IPrivateDataElement&)>& take) {
    std::vector<IPrivateDataElementPtr> picked;
    for (auto& e : parameters.Elements()) {
        if ((!path.empty() && !e->Name().starts_with(path)) || !take(*e)) continue;
        picked.push_back(std::move(e));
    }
    dropMembersOfPickedRecords(picked, [](const IPrivateDataElementPtr& e) -> const std::string& { return e->Name(); });
    return picked;
}

DownloadSelection SelectDownload(const IDTMContextPtr& context, const std::string& path) {
    auto params = context ? context->Parameters() : nullptr;
    if (!params) return {};
    std::vector<IPrivateDataElementPtr> below;
    for (auto& e : params->Elements())
        if (path.empty() || e->Name().starts_with(path)) below.push_back(std::move(e));
    const auto model = params->DataModel();
    const std::vector<DownloadPlace> places =
        model ? model->DownloadPlaces(context, below) : DownloadPlacesBySelection(context, below);
    // The places of those of places that pass, as the transfer takes them.
    const auto pick = [&](auto&& passes) {
        std::vector<size_t> picked;
        for (size_t i = 0; i < below.size() && i < places.size(); ++i)
            if (passes(places[i])) picked.push_back(i);
        dropMembersOfPickedRecords(picked, [&](size_t i) -> const std::string& { return below[i]->Name(); });
        return picked;
    };
    DownloadSelection selection;
    // What a download covers for a user of every right: what this user writes, and what it keeps back.
    const auto covered = pick([](DownloadPlace p) { return p != DownloadPlace::None; });
    selection.keptBack.of = static_cast<int32_t>(covered.size());
    selection.keptBack.kept = static_cast<int32_t>(
        std::count_if(covered.begin(), covered.end(), [&](size_t i) { return places[i] == DownloadPlace::KeptBack; }));
    const auto written = pick([](DownloadPlace p) { return p != DownloadPlace::None && p != DownloadPlace::KeptBack; });
    selection.writes.reserve(written.size());
    for (const DownloadPlace place : {DownloadPlace::First, DownloadPlace::InOrder, DownloadPlace::Last})
        for (const size_t i : written)
            if (places[i] == place) selection.writes.push_back(below[i]);
    return selection;
}

std::vector<IPrivateDataElementPtr> OnlineProcess::select(const std::string& path, Pick pick, int32_t flags) const {
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    if (!params) return {};
    switch (pick) {
        case Pick::Upload:
            return TransferElements(*params, path, [&](IPrivateDataElement& e) { return e.IsUploadParam(ctx); });
        case Pick::Flags:
            return TransferElements(*params, path,
                                    [&](IPrivateDataElement& e) { return (e.StatusFlags() & flags) != 0; });
    }
    return {};
}

bool OnlineProcess::startFrameRequest(const std::string& invokeId, const std::string& path, bool upload) {
    auto m = manager();
    auto ctx = context_.lock();
    if (!m || !ctx || invokeId.empty() || frameRequests_.count(invokeId)) return false;

    CommunicationManager::ProcessSpec spec;
    spec.id = newProcessId();
    spec.online = true;
    spec.skipUnaddressed = true;
    // A download's writes and what the user's level keeps of it in the project come of one selection.
    DownloadSelection download = upload ? DownloadSelection{} : SelectDownload(ctx, path);
    const KeptBack keptBack = download.keptBack;
    for (const auto& e : upload ? select(path, Pick::Upload, 0) : std::move(download.writes))
        spec.requests.push_back(std::make_shared<DataExchangeRequest>(e, !upload));

    std::weak_ptr<IDTMContext> weakContext = ctx;
    const std::string title = upload ? "Upload" : "Download";
    spec.progress = [weakContext, title](int32_t done, int32_t total) {
        auto c = weakContext.lock();
        auto events = c ? c->DTMEvents() : nullptr;
        if (events && total > 0) events->OnProgress(c->SystemTag(), title, done * 100 / total, true);
    };
    // An upload applies device data as one bulk change: rules that must not rewrite what the device
    // just reported (units that follow a channel, say) see IsUpdating, and the data model checks the
    // whole set once at the end.
    auto params = upload ? ctx->Parameters() : nullptr;
    // The transfer's run, under the frame's invoke id, once its process has started.
    auto run = std::make_shared<std::optional<CommandRun>>();
    // A download is judged by its writes, as a page's command is; an upload by all it read. Its
    // end tells what it left out or could not take.
    spec.finished = [this, self = weak_from_this(), weakContext, invokeId, upload, title, params, run, keptBack,
                     requests = spec.requests](int32_t result, const CommunicationManager::RunNotes& notes) {
        if (params) params->EndUpdate();
        bool success = false;
        if (*run) {
            CommandReport end = upload ? (*run)->ByResult(result) : (*run)->ByWrites(result).end;
            end.notes = transferNotes(notes, keptBack,
                                      upload ? answersNotTaken(result, requests) : std::vector<NotTakenAnswer>{});
            success = end.event == CommandReport::Event::CarriedOut;
            if (!success) end.verdict = ownVerdict(upload, notes.exchanges, end);
            (*run)->End(std::move(end));
        }
        if (!self.lock()) return;
        frameRequests_.erase(invokeId);
        auto c = weakContext.lock();
        if (!c) return;
        auto events = c->DTMEvents();
        if (!events) return;
        events->OnProgress(c->SystemTag(), title, 100, false);
        upload ? events->OnUploadFinished(invokeId, success) : events->OnDownloadFinished(invokeId, success);
    };
    const std::string processId = spec.id;
    if (params) params->BeginUpdate();
    if (!m->StartProcess(std::move(spec))) {
        // Nothing was applied: close the bulk change without checking the set again.
        if (auto p = std::dynamic_pointer_cast<Parameters>(params)) p->AbandonUpdate();
        return false;
    }
    frameRequests_[invokeId] = processId;
    *run = CommandRun::Begin(ctx, invokeId, CommandReport::Work::Command, processId);
    return true;
}

bool OnlineProcess::Upload(const std::string& invokeId, const std::string& parameterPath) {
    return startFrameRequest(invokeId, parameterPath, true);
}

bool OnlineProcess::Download(const std::string& invokeId, const std::string& parameterPath) {
    return startFrameRequest(invokeId, parameterPath, false);
}

bool OnlineProcess::Cancel(const std::string& invokeId) {
    auto it = frameRequests_.find(invokeId);
    auto m = manager();
    if (it == frameRequests_.end() || !m) return false;
    return m->CancelProcess(it->second);
}

int32_t OnlineProcess::IsBusy() const {
    auto m = manager();
    return m && m->HasOnlineProcess() ? 1 : 0;
}

bool OnlineProcess::StartUpload(const std::string& processId, const std::string& parameterPath, int32_t,
                                int32_t flagFilter, int32_t, int32_t,
                                const std::shared_ptr<IPrivateProcess>& callback) {
    auto m = manager();
    if (!m || processId.empty() || m->IsProcessActive(processId)) return false;
    CommunicationManager::ProcessSpec spec;
    spec.id = processId;
    spec.callback = callback;
    spec.online = true;
    spec.skipUnaddressed = true;
    const auto elements = select(parameterPath, flagFilter ? Pick::Flags : Pick::Upload, flagFilter);
    for (const auto& e : elements) spec.requests.push_back(std::make_shared<DataExchangeRequest>(e, false));
    if (flagFilter) {
        // The marks are used up by the answers; an element left unanswered stays marked.
        auto requests = spec.requests;
        spec.finished = [requests, flagFilter](int32_t, const CommunicationManager::RunNotes&) {
            for (const auto& r : requests)
                if (!r->HasFailed()) r->Element()->StatusFlags(r->Element()->StatusFlags() & ~flagFilter);
        };
    }
    return m->StartProcess(std::move(spec));
}

bool OnlineProcess::StartParameterWrite(const std::string& processId, const std::string& elementName,
                                        const std::shared_ptr<IPrivateProcess>& callback) {
    auto m = manager();
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    auto element = params ? params->Find(elementName) : nullptr;
    if (!m || !element || processId.empty() || m->IsProcessActive(processId)) return false;
    CommunicationManager::ProcessSpec spec;
    spec.id = processId;
    spec.callback = callback;
    spec.online = true;
    spec.requests.push_back(std::make_shared<DataExchangeRequest>(element, true));
    return m->StartProcess(std::move(spec));
}

void OnlineProcess::CancelProcess(const std::string& processId) {
    if (auto m = manager()) m->CancelProcess(processId);
}

}  // namespace PXKRT02
