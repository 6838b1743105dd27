#include "platform/runtime/CommunicationManager.h"

#include <algorithm>
#include <iterator>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/fdt/IConnectedDevice.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/os/Guid.h"
#include "platform/runtime/ByteBuffer.h"
#include "platform/runtime/CommObject.h"
#include "platform/runtime/DataExchangeRequest.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/Transaction.h"
#include "platform/ui/Scheduler.h"

namespace PXKRT02 {

namespace {

// Busy answers are the data model's to count; this only stops a model that never gives up.
constexpr int kMaxRetries = 16;
// Request lists of finished processes kept for GetProcessRequests. Callers read them in the
// process's end or right after it; each list holds every element of a transfer, so only the
// last few stay.
constexpr size_t kHistory = 4;

// Each faulty value's parameter into the names of its fault.
void noteFaulty(std::vector<FaultyValue>& values, std::vector<std::string>& noValue, std::vector<std::string>& unfit) {
    for (FaultyValue& v : values) (v.fault == ValueFault::NoValue ? noValue : unfit).push_back(std::move(v.parameter));
}

// The number of the next transaction sent, by any instance: its invoke id is the number in
// decimal, which the frame reads back to tell a command's transactions from the rest.
uint64_t nextTransaction() {
    static uint64_t last = 0;
    return ++last;
}

bool isRecord(const IPrivateDataElementPtr& e) {
    const std::string name = e->Name();
    return !name.empty() && name.back() == '/';
}

using FDT::CommunicationDocument;
using FDT::DocumentKind;

std::string requestDocument(DocumentKind kind, const std::string& reference, int slot = 0, int index = 0,
                            std::vector<uint8_t> data = {}) {
    CommunicationDocument d;
    d.kind = kind;
    d.communicationReference = reference;
    d.slot = slot;
    d.index = index;
    d.data = std::move(data);
    return FDT::toXml(d);
}

// A device that was never given an address answers at the last one of the bus.
constexpr int kDefaultBusAddress = 126;

std::string connectRequest(const std::string& systemTag, int busAddress) {
    CommunicationDocument d;
    d.kind = DocumentKind::ConnectRequest;
    d.busAddress = busAddress;
    d.systemTag = systemTag;
    return FDT::toXml(d);
}

// Where a PA device says where its blocks are: slot 1 holds the directory, and its object at index 1
// begins with the composite list directory, the physical blocks' entry first (directory index,
// entry number counted from 1, number of blocks). An entry of the directory, 4 bytes, gives a
// block's slot, first index and parameter count. The profile fixes the physical block's manufacturer
// id (Unsigned16) and device id (text) at these relative indexes.
constexpr uint8_t kDirectorySlot = 1;
constexpr uint8_t kDirectoryIndex = 1;
constexpr size_t kDirectoryEntrySize = 4;
constexpr uint8_t kManufacturerIdOffset = 10;
constexpr uint8_t kDeviceIdOffset = 11;

// A DP-V1 error answer carries error bytes that are not all zero.
bool hasErrorCode(const std::vector<uint8_t>& errorData) {
    return std::any_of(errorData.begin(), errorData.end(), [](uint8_t b) { return b != 0; });
}

// The element, or a member of the record, shows a device error after its answer was taken.
bool showsDeviceError(const IParameters* params, const IPrivateDataElementPtr& element) {
    if (!element) return false;
    if (element->StatusFlags() & deviceerror::Mask) return true;
    if (!params || !isRecord(element)) return false;
    const auto members = params->GetChildren(element->Name());
    return std::any_of(members.begin(), members.end(),
                       [](const IPrivateDataElementPtr& m) { return (m->StatusFlags() & deviceerror::Mask) != 0; });
}

// What the element, or the members of the record, did not take of an answer without an error
// code, when that is all that shows a device error; empty when anything else does.
std::vector<NotTakenAnswer> answersNotTaken(const IParameters* params, const IPrivateDataElementPtr& element) {
    std::vector<IPrivateDataElementPtr> elements{element};
    if (params && isRecord(element)) {
        const auto members = params->GetChildren(element->Name());
        for (const auto& m : members)
            if (m != element) elements.push_back(m);
    }
    std::vector<NotTakenAnswer> notTaken;
    for (const auto& e : elements) {
        if (!e || !(e->StatusFlags() & deviceerror::Mask)) continue;
        std::string why = e->AnswerNotTaken();
        if (why.empty()) return {};
        notTaken.push_back({e->Name(), std::move(why)});
    }
    return notTaken;
}

// The frame's answer to a request as a document; none, with why, when it cannot be read.
std::optional<CommunicationDocument> readAnswer(const std::string& response, std::string& why) {
    try {
        return FDT::parseCommunicationDocument(response);
    } catch (const com::Error& e) {
        why = e.description();
        return std::nullopt;
    }
}

// Error_Code_1 of DP-V1 error bytes, 0 when they hold none.
uint8_t errorCode1(const std::vector<uint8_t>& errorData) { return errorData.size() > 1 ? errorData[1] : 0; }

constexpr uint8_t kBusyCode = 0xC2;

// What an answer with these error bytes says of its transaction.
Exchange::Outcome errorOutcome(const std::vector<uint8_t>& errorData) {
    if (!hasErrorCode(errorData)) return Exchange::Outcome::Answered;
    return errorCode1(errorData) == kBusyCode ? Exchange::Outcome::Busy : Exchange::Outcome::Error;
}

// What a failure in place of the answer says: the device's own error where it carries one.
Exchange::Outcome failureOutcome(const FDT::CommunicationError& failure) {
    if (hasErrorCode(failure.errorCode)) return errorOutcome(failure.errorCode);
    return failure.communicationError == FDT::kErrorDeviceLost ? Exchange::Outcome::Lost : Exchange::Outcome::Dropped;
}

// The transactions of a run's exchanges: what a process keeps of them once it has ended.
SentTransactions sentIn(const std::vector<Exchange>& exchanges) {
    SentTransactions sent;
    for (const Exchange& e : exchanges) {
        if (e.transaction == 0) continue;
        sent.numbers.push_back(e.transaction);
        if (e.outcome == Exchange::Outcome::Unreadable) sent.unread.push_back({e.transaction, e.reason});
    }
    return sent;
}

}  // namespace

struct CommunicationManager::Process {
    ProcessSpec spec;
    std::deque<Step> steps;
    int32_t done = 0, total = 0;
    bool failed = false;
    bool ended = false;
    RunNotes notes;
};

struct CommunicationManager::InFlight {
    ProcessPtr process;
    Step step;
    std::string invokeId;
    std::string document;
    uint8_t slot = 0, index = 0;
    int retries = 0;
    int64_t sentMs = 0;   // on the loop's clock
    size_t exchange = 0;  // its place in its process's record, once sent
};

// Reading the device's identity: the directory entry of its physical block, then the block's ids.
struct CommunicationManager::Identification {
    enum class Step { Directory, BlockEntry, ManufacturerId, DeviceId };
    Step step = Step::Directory;
    std::string invokeId;
    uint8_t slot = 0, index = 0;  // the address asked
    size_t entry = 0;             // the physical block's entry in the directory object, from 0
    uint8_t blockSlot = 0, blockIndex = 0;
    std::string manufacturerId;
};

CommunicationManager::CommunicationManager(const IDTMContextPtr& context, std::shared_ptr<ICommObject> commObject)
    : context_(context), commObject_(std::dynamic_pointer_cast<CommObject>(commObject)) {}

CommunicationManager::~CommunicationManager() = default;

std::shared_ptr<FDT::IFdtCommunication> CommunicationManager::frameCommunication() const { return fdt_; }

// The frame answers the DTM object, which hands the answers on to us; without one we take them.
std::shared_ptr<FDT::IFdtCommunicationEvents> CommunicationManager::eventsObject() {
    if (auto ctx = context_.lock())
        if (auto dtm = com::query<FDT::IFdtCommunicationEvents>(ctx->Dtm())) return dtm;
    return std::dynamic_pointer_cast<FDT::IFdtCommunicationEvents>(shared_from_this());
}

std::string CommunicationManager::newInvokeId() const {
    std::string id = os::guidToString(os::createGuid());
    id.pop_back();
    id.erase(0, 1);
    return id;
}

void CommunicationManager::FrameCommunication(const com::ObjectPtr& value) {
    if (value == frame_) return;
    if (IsActive()) Terminate();
    frame_ = value;
    // Asked for on every transaction: the query is made once for the frame.
    fdt_ = com::query<FDT::IFdtCommunication>(frame_);
}

void CommunicationManager::Release() {
    if (IsActive()) Terminate();
    frame_ = nullptr;
    fdt_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Processes

bool CommunicationManager::StartProcess(ProcessSpec spec) {
    if (!frameCommunication()) return false;
    auto p = std::make_shared<Process>();
    for (const auto& r : spec.requests) {
        r->Restart();
        p->steps.push_back({r->Element(), r->IsWriteRequest(), r, nullptr});
    }
    p->total = static_cast<int32_t>(p->steps.size());
    p->notes.exchanges.reserve(p->steps.size() + 1);
    if (spec.consumeRequests) DropProcessRequests(spec.id);
    p->spec = std::move(spec);
    queue_.push_back(p);
    kick();
    return true;
}

bool CommunicationManager::IsProcessActive(const std::string& processId) const {
    return std::any_of(queue_.begin(), queue_.end(), [&](const ProcessPtr& p) { return p->spec.id == processId; });
}

bool CommunicationManager::HasOnlineProcess() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const ProcessPtr& p) { return p->spec.online; });
}

bool CommunicationManager::CancelProcess(const std::string& processId) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const ProcessPtr& p) { return p->spec.id == processId; });
    if (it == queue_.end()) return false;
    const ProcessPtr p = *it;
    // Its transaction under way is given up: a late answer finds nobody, and the processes after
    // it need not wait for an answer that may never come.
    if (inFlight_ && inFlight_->process == p) dropInFlight(false);
    finishLater(p, processresult::Cancelled);
    kick();
    return true;
}

void CommunicationManager::SetProcessRequests(const std::string& processId, Requests requests) {
    for (auto& group : groupRequests_)
        if (group.id == processId) {
            group.requests = std::move(requests);
            return;
        }
    groupRequests_.push_back({processId, std::move(requests), {}});
}

void CommunicationManager::DropProcessRequests(const std::string& processId) {
    std::erase_if(groupRequests_, [&](const Kept& group) { return group.id == processId; });
}

std::vector<std::shared_ptr<IDataExchangeRequest>> CommunicationManager::GetProcessRequests(
    const std::string& processId) const {
    auto typed = [](const Requests& list) {
        return std::vector<std::shared_ptr<IDataExchangeRequest>>(list.begin(), list.end());
    };
    // Inside its own end a process sees what it ran, whatever its group holds by now.
    if (notifying_ && notifying_->spec.id == processId) return typed(notifying_->spec.requests);
    for (const auto& group : groupRequests_)
        if (group.id == processId) return typed(group.requests);
    for (const auto& p : queue_)
        if (p->spec.id == processId) return typed(p->spec.requests);
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (it->id == processId) return typed(it->requests);
    return {};
}

SentTransactions CommunicationManager::GetProcessTransactions(const std::string& processId) const {
    // Inside its own end a process sees what it ran; a run under way what it sent so far.
    if (notifying_ && notifying_->spec.id == processId) return sentIn(notifying_->notes.exchanges);
    for (const auto& p : queue_)
        if (p->spec.id == processId) return sentIn(p->notes.exchanges);
    for (const auto& group : groupRequests_)
        if (group.id == processId) return group.sent;
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (it->id == processId) return it->sent;
    return {};
}

// A group's process leaves its requests with the group, and its last run's transactions beside them.
void CommunicationManager::remember(const ProcessPtr& p) {
    if (!p->spec.consumeRequests)
        for (auto& group : groupRequests_)
            if (group.id == p->spec.id) {
                group.sent = sentIn(p->notes.exchanges);
                return;
            }
    if (history_.size() == kHistory) history_.erase(history_.begin());
    history_.push_back({p->spec.id, p->spec.requests, sentIn(p->notes.exchanges)});
}

void CommunicationManager::notify(const ProcessPtr& p, int32_t result) {
    Process* outer = notifying_;
    notifying_ = p.get();
    struct Restore {
        Process*& slot;
        Process* value;
        ~Restore() { slot = value; }
    } restore{notifying_, outer};
    // A page's failing handler must not stop the loop that serves every other process.
    try {
        if (p->spec.finished) p->spec.finished(result, p->notes);
    } catch (...) {
    }
    try {
        if (p->spec.callback) p->spec.callback->OnProcessFinished(p->spec.id, result);
    } catch (...) {
    }
}

// Taken off the queue first, so IsBusy reads 0 inside the starter's own OnProcessFinished.
void CommunicationManager::finishNow(ProcessPtr p, int32_t result) {
    if (p->ended) return;
    p->ended = true;
    std::erase(queue_, p);
    remember(p);
    notify(p, result);
}

void CommunicationManager::finishLater(ProcessPtr p, int32_t result) {
    if (p->ended) return;
    p->ended = true;
    std::erase(queue_, p);
    remember(p);
    std::weak_ptr<bool> alive = alive_;
    ui::Scheduler::current().post([this, alive, p, result] {
        if (alive.lock()) notify(p, result);
    });
}

void CommunicationManager::endQueued(int32_t result, bool later) {
    auto processes = queue_;
    for (const auto& p : processes) {
        for (const auto& s : p->steps)
            if (s.request) s.request->Failed(true);
        later ? finishLater(p, result) : finishNow(p, result);
    }
}

// ---------------------------------------------------------------------------------------------
// The loop

void CommunicationManager::kick() {
    if (kickPosted_) return;
    kickPosted_ = true;
    std::weak_ptr<bool> alive = alive_;
    ui::Scheduler::current().post([this, alive] {
        if (!alive.lock()) return;
        kickPosted_ = false;
        pump();
    });
}

// Runs from the event loop or a frame response only; callbacks may start or end processes
// meanwhile, so every pass looks at the state afresh.
void CommunicationManager::pump() {
    if (pumping_) {
        pumpAgain_ = true;
        return;
    }
    auto keep = weak_from_this().lock();
    pumping_ = true;
    do {
        pumpAgain_ = false;
        advance();
    } while (pumpAgain_);
    pumping_ = false;
}

void CommunicationManager::advance() {
    while (!inFlight_ && !queue_.empty()) {
        if (state_ == State::Connecting || state_ == State::Identifying || state_ == State::Disconnecting) return;
        if (state_ == State::Disconnected) {
            if (!connect()) endQueued(processresult::NotConnected, false);
            continue;
        }
        ProcessPtr p = queue_.front();
        if (p->steps.empty()) {
            finishNow(p, p->failed ? processresult::RequestFailed : processresult::Success);
            continue;
        }
        Step s = p->steps.front();
        p->steps.pop_front();
        send(p, s);
    }
}

bool CommunicationManager::connect() {
    auto fdt = frameCommunication();
    if (!fdt) return false;
    auto ctx = context_.lock();
    state_ = State::Connecting;
    connectInvokeId_ = newInvokeId();
    bool accepted = false;
    try {
        // The frame's topology knows where the device is; else the DTM's own data say it.
        std::optional<int> held;
        if (auto channel = com::query<FDT::IConnectedDevice>(fdt)) held = channel->DeviceBusAddress();
        auto model = ctx && ctx->Parameters() ? ctx->Parameters()->DataModel() : nullptr;
        if (!held && model) held = model->BusAddress(ctx);
        const int busAddress = held && *held >= 0 && *held <= kDefaultBusAddress ? *held : kDefaultBusAddress;
        accepted = fdt->ConnectRequest(eventsObject(), ctx ? ctx->SystemTag() : std::string(), connectInvokeId_,
                                       connectRequest(ctx ? ctx->SystemTag() : std::string(), busAddress));
    } catch (...) {
        accepted = false;
    }
    if (!accepted && state_ == State::Connecting) {
        state_ = State::Disconnected;
        connectInvokeId_.clear();
    }
    if (accepted) {
        connectSentMs_ = ui::Scheduler::current().now();
        for (const auto& p : queue_) p->notes.exchanges.push_back({.kind = Exchange::Kind::Connect});
    }
    return accepted;
}

bool CommunicationManager::OpenConnection() {
    if (!frameCommunication()) return false;
    if (state_ != State::Disconnected) return true;
    return connect();
}

// The transaction of one read or write of element, built by the data model; nullptr when it built
// none or gave it no device address. raised: the data model raised (a value that does not fit its
// raw type), so nothing goes out. withheld, when given, receives the values that kept a write
// from being built.
std::shared_ptr<Transaction> CommunicationManager::build(const IPrivateDataElementPtr& element, bool isWrite,
                                                         bool& raised, std::vector<FaultyValue>* withheld) const {
    raised = false;
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    auto model = params ? params->DataModel() : nullptr;
    if (!model || !element) return nullptr;
    auto transaction = std::make_shared<Transaction>();
    RequestBuilt built = [&]() -> RequestBuilt {
        try {
            return model->BuildTransactionRequest(ctx, transaction, isWrite, element);
        } catch (...) {
            raised = true;
            return {};
        }
    }();
    if (withheld && !built.withheld.empty()) *withheld = std::move(built.withheld);
    if (!built || raised || !transaction->slotNumber() || !transaction->indexNumber()) return nullptr;
    return transaction;
}

// Builds and sends one transaction; false when nothing went out (the step is then complete).
bool CommunicationManager::send(const ProcessPtr& p, const Step& s) {
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    if (!params || !params->DataModel() || !s.element) {
        complete(p, s, true, 0);
        return false;
    }
    // A write whose data were held when its run started sends those.
    bool raised = false;
    std::vector<FaultyValue> withheld;
    auto request = s.held ? s.held : build(s.element, s.isWrite, raised, s.isWrite ? &withheld : nullptr);
    if (!request) {
        // No device address, or a write the data model withholds: an upload or download passes
        // such an element over, and says which values left a write out.
        noteFaulty(withheld, p->notes.leftOutNoValue, p->notes.leftOutUnfit);
        complete(p, s, raised || !p->spec.skipUnaddressed, 0);
        return false;
    }
    const auto slot = request->slotNumber();
    const auto index = request->indexNumber();
    InFlight f;
    f.process = p;
    f.step = s;
    f.slot = *slot;
    f.index = *index;
    f.document = s.isWrite
                     ? requestDocument(DocumentKind::WriteRequest, reference_, f.slot, f.index, request->dataBytes())
                     : requestDocument(DocumentKind::ReadRequest, reference_, f.slot, f.index);
    return transmit(std::move(f));
}

bool CommunicationManager::transmit(InFlight f) {
    auto fdt = frameCommunication();
    const uint64_t number = nextTransaction();
    f.invokeId = std::to_string(number);
    f.sentMs = ui::Scheduler::current().now();

    const std::string invokeId = f.invokeId;
    const std::string document = f.document;
    ProcessPtr p = f.process;
    Step s = f.step;
    // Noted as it goes out; a request the frame does not take went nowhere.
    auto& exchanges = p->notes.exchanges;
    f.exchange = exchanges.size();
    exchanges.push_back({.kind = s.isWrite ? Exchange::Kind::Write : Exchange::Kind::Read,
                         .slot = f.slot,
                         .index = f.index,
                         .transaction = number});
    inFlight_ = std::make_unique<InFlight>(std::move(f));
    bool accepted = false;
    try {
        accepted = fdt && fdt->TransactionRequest(invokeId, document);
    } catch (...) {
        accepted = false;
    }
    if (accepted) {
        if (s.request) s.request->Sent(true);
        return true;
    }
    exchanges.pop_back();
    if (inFlight_ && inFlight_->invokeId == invokeId) inFlight_.reset();
    // The frame refuses requests only for a connection it no longer holds.
    complete(p, s, true, 0);
    connectionEnded();
    endQueued(processresult::ConnectionLost, !pumping_);
    return false;
}

void CommunicationManager::announce(const IPrivateDataElementPtr& element) {
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    if (!params) return;
    try {
        params->NotifyChanged(element, "");
    } catch (...) {
        // The rules' errors are the data model's; the transfer goes on.
    }
}

void CommunicationManager::setCommError(const IPrivateDataElementPtr& element, int32_t field, bool announceIt) {
    if (!element) return;
    const int32_t old = element->StatusFlags();
    const int32_t now = (old & ~commerror::Mask) | field;
    if (now == old) return;
    element->StatusFlags(now);
    if (announceIt) announce(element);
}

void CommunicationManager::complete(const ProcessPtr& p, const Step& s, bool failed, int32_t commError) {
    if (s.request) s.request->Failed(failed);
    if (commError) setCommError(s.element, commError, true);
    if (p->ended) return;
    if (failed) p->failed = true;
    ++p->done;
    try {
        if (p->spec.callback) p->spec.callback->OnProcessProgress(p->spec.id, p->done, p->total);
    } catch (...) {
    }
    try {
        if (p->spec.progress) p->spec.progress(p->done, p->total);
    } catch (...) {
    }
}

void CommunicationManager::dropInFlight(bool markElements) {
    if (!inFlight_) return;
    InFlight f = std::move(*inFlight_);
    inFlight_.reset();
    // The frame ended the connection while the answer was awaited: none came in all that time.
    if (markElements) settle(f, Exchange::Outcome::TimedOut);
    complete(f.process, f.step, true, markElements ? commerror::NoResponse : 0);
}

void CommunicationManager::settle(const InFlight& f, Exchange::Outcome outcome, uint8_t errorCode, std::string reason) {
    auto& exchanges = f.process->notes.exchanges;
    if (f.exchange >= exchanges.size()) return;
    Exchange* e = &exchanges[f.exchange];
    e->outcome = outcome;
    e->errorCode = errorCode;
    if (!reason.empty()) e->reason = std::move(reason);
    if (outcome == Exchange::Outcome::TimedOut) e->waitedMs = ui::Scheduler::current().now() - f.sentMs;
}

void CommunicationManager::settleConnection(Exchange::Outcome outcome, std::string reason) {
    for (const auto& p : queue_)
        for (auto e = p->notes.exchanges.rbegin(); e != p->notes.exchanges.rend(); ++e)
            if (e->kind == Exchange::Kind::Connect && e->outcome == Exchange::Outcome::Pending) {
                e->outcome = outcome;
                e->reason = reason;
                if (outcome == Exchange::Outcome::TimedOut)
                    e->waitedMs = ui::Scheduler::current().now() - connectSentMs_;
                break;
            }
}

// ---------------------------------------------------------------------------------------------
// Answers of the frame

void CommunicationManager::OnTransactionResponse(const std::string& invokeId, const std::string& response) {
    auto keep = weak_from_this().lock();
    if (identification_ && identification_->invokeId == invokeId) {
        identityAnswer(response);
        return;
    }
    if (!inFlight_ || inFlight_->invokeId != invokeId) return;  // late, foreign or already dropped
    InFlight f = std::move(*inFlight_);
    inFlight_.reset();
    const ProcessPtr p = f.process;
    const Step s = f.step;

    std::string unreadable;
    const auto r = readAnswer(response, unreadable);
    if (r && r->kind == DocumentKind::CommunicationError) {  // the bus failed: nothing for the data model
        settle(f, failureOutcome(*r->error), errorCode1(r->error->errorCode));
        complete(p, s, true, commerror::NoResponse);
        pump();
        return;
    }
    const DocumentKind due = s.isWrite ? DocumentKind::WriteResponse : DocumentKind::ReadResponse;
    if (r && r->kind != due)
        unreadable =
            std::string("a <") + FDT::elementName(r->kind) + "> where a <" + FDT::elementName(due) + "> was due";
    if (!unreadable.empty()) {
        // An answer came that we cannot read: what the device did with the request is unknown.
        settle(f, Exchange::Outcome::Unreadable, 0, std::move(unreadable));
        if (s.request) s.request->AnswerUnread(true);
        complete(p, s, true, commerror::BadResponse);
        pump();
        return;
    }
    const std::vector<uint8_t>& errorData = r->errorCode;
    settle(f, errorOutcome(errorData), errorCode1(errorData));

    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    auto model = params ? params->DataModel() : nullptr;
    auto answer = std::make_shared<Transaction>();
    answer->Slot(com::Variant(static_cast<uint8_t>(r->slot)));
    answer->Index(com::Variant(static_cast<uint8_t>(r->index)));
    if (!s.isWrite) answer->Data(com::Variant(r->data));
    if (!errorData.empty()) answer->ErrorData(com::Variant(errorData));

    // An answer came: the element's communication error goes; a record announces that itself,
    // the data model announces plain elements when it takes the answer.
    const bool record = s.element && isRecord(s.element);
    const bool hadCommError = s.element && (s.element->StatusFlags() & commerror::Mask);
    setCommError(s.element, 0, false);

    AnswerTaken taken = [&]() -> AnswerTaken {
        try {
            if (model && s.element)
                return model->ReadTransactionResponse(ctx, answer, s.isWrite, s.element, s.request.get());
        } catch (...) {
        }
        return {};
    }();
    if (taken && taken.retry && !p->ended && state_ == State::Connected && f.retries < kMaxRetries) {
        ++f.retries;
        transmit(std::move(f));
        pump();
        return;
    }
    if (!taken) {
        complete(p, s, true, commerror::BadResponse);
    } else {
        if (record && hadCommError) announce(s.element);
        // Data that did not decode fail the request as an error code does.
        const bool errorCode = hasErrorCode(errorData);
        const bool failed = errorCode || showsDeviceError(params.get(), s.element);
        if (s.request && failed && !errorCode) s.request->NotTaken(answersNotTaken(params.get(), s.element));
        if (s.request && !s.isWrite) noteFaulty(taken.findings, p->notes.noValue, p->notes.unfit);
        // The read-back goes right after the write it follows, before the rest of the process.
        if (taken.readBack && !p->ended) {
            p->steps.push_front(Step{s.element, false, nullptr, nullptr});
            ++p->total;
        }
        complete(p, s, failed, 0);
    }
    pump();
}

bool CommunicationManager::HoldWriteData(const std::shared_ptr<IDataExchangeRequest>& request) {
    if (!request || !request->IsWriteRequest()) return false;
    // Its step waits in a queued process; once sent, it has gone out as it was.
    for (const auto& p : queue_)
        for (auto& s : p->steps)
            if (s.request == request) {
                bool raised = false;  // it fails again as it is sent
                s.held = build(s.element, true, raised);
                return s.held != nullptr;
            }
    return false;
}

void CommunicationManager::OnConnectResponse(const std::string& invokeId, const std::string& response) {
    if (state_ != State::Connecting || invokeId != connectInvokeId_) return;
    auto keep = weak_from_this().lock();
    std::string unreadable;
    const auto r = readAnswer(response, unreadable);
    if (!r || r->kind != DocumentKind::ConnectResponse) {
        // A connection the frame gave up on is answered as aborted; one it could not make says why.
        if (!r)
            settleConnection(Exchange::Outcome::Unreadable, std::move(unreadable));
        else if (r->error && r->error->communicationError == FDT::kErrorAborted)
            settleConnection(Exchange::Outcome::TimedOut);
        else
            settleConnection(Exchange::Outcome::Error, r->error ? r->error->descriptor : std::string());
        connectionEnded();
        endQueued(processresult::NotConnected, false);
        endDisconnect(processresult::Success, false);
        pump();
        return;
    }
    reference_ = r->communicationReference;
    settleConnection(Exchange::Outcome::Answered);
    // The response names no device; a channel that knows it says so.
    std::optional<FDT::ConnectedIdentity> identity;
    try {
        if (auto channel = com::query<FDT::IConnectedDevice>(frameCommunication()))
            identity = channel->ConnectedDevice(reference_);
    } catch (...) {
        identity.reset();
    }
    if (identity) {
        connected(identity->manufacturerId.empty() ? std::nullopt : std::optional(identity->manufacturerId),
                  identity->deviceType);
        return;
    }
    if (!commObject_ || disconnectWanted_) {  // nobody is there to check the device
        connected(std::nullopt, "");
        return;
    }
    // Else the device tells, as it would any frame's runtime.
    state_ = State::Identifying;
    identification_ = std::make_unique<Identification>();
    readIdentity(kDirectorySlot, kDirectoryIndex);
}

void CommunicationManager::connected(const std::optional<std::string>& manufacturerId, const std::string& deviceType) {
    identification_.reset();
    state_ = State::Connected;
    if (commObject_)
        commObject_->SetConnectedDevice(manufacturerId ? com::Variant(*manufacturerId) : com::Variant(), deviceType);
    auto ctx = context_.lock();
    if (auto params = ctx ? ctx->Parameters() : nullptr) params->IsOnline(true);

    if (disconnectWanted_) {
        sendDisconnect();
        return;
    }
    const std::string connection = connectInvokeId_;
    bool cancel = false;
    if (commObject_) {
        // A check that cannot run has not accepted the device.
        try {
            cancel = commObject_->RaiseConnectionIsValidated();
        } catch (...) {
            cancel = true;
        }
    }
    if (state_ != State::Connected || connectInvokeId_ != connection) return;  // ended meanwhile
    if (cancel) {
        endQueued(processresult::DeviceRejected, false);
        if (state_ == State::Connected && connectInvokeId_ == connection) sendDisconnect();
        return;
    }
    pump();
}

void CommunicationManager::readIdentity(uint8_t slot, uint8_t index) {
    Identification& id = *identification_;
    id.slot = slot;
    id.index = index;
    id.invokeId = std::to_string(nextTransaction());
    bool accepted = false;
    try {
        auto fdt = frameCommunication();
        accepted = fdt && fdt->TransactionRequest(id.invokeId,
                                                  requestDocument(DocumentKind::ReadRequest, reference_, slot, index));
    } catch (...) {
        accepted = false;
    }
    if (!accepted) identificationFailed();
}

void CommunicationManager::identityAnswer(const std::string& response) {
    using Asked = Identification::Step;
    Identification& id = *identification_;
    auto r = FDT::tryParseCommunicationDocument(response);
    if (!r || r->kind != DocumentKind::ReadResponse || hasErrorCode(r->errorCode) || r->slot != id.slot ||
        r->index != id.index) {
        identificationFailed();
        return;
    }
    const std::vector<uint8_t>& data = r->data;
    if (id.step == Asked::Directory) {
        if (data.size() < kDirectoryEntrySize || data[1] == 0 || (data[2] == 0 && data[3] == 0)) {
            identificationFailed();
            return;
        }
        id.entry = data[1] - 1u;
        id.step = Asked::BlockEntry;
        if (data[0] != kDirectoryIndex) {
            readIdentity(kDirectorySlot, data[0]);
            return;
        }
    }
    if (id.step == Asked::BlockEntry) {
        const size_t at = id.entry * kDirectoryEntrySize;
        if (data.size() < at + kDirectoryEntrySize || data[at + 1] > 255 - kDeviceIdOffset) {
            identificationFailed();
            return;
        }
        id.blockSlot = data[at];
        id.blockIndex = data[at + 1];
        id.step = Asked::ManufacturerId;
        readIdentity(id.blockSlot, static_cast<uint8_t>(id.blockIndex + kManufacturerIdOffset));
    } else if (id.step == Asked::ManufacturerId) {
        if (data.size() < 2) {
            identificationFailed();
            return;
        }
        id.manufacturerId = std::to_string(data[0] << 8 | data[1]);
        id.step = Asked::DeviceId;
        readIdentity(id.blockSlot, static_cast<uint8_t>(id.blockIndex + kDeviceIdOffset));
    } else {
        std::string deviceType;
        try {
            deviceType = windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        } catch (const com::Error&) {
            // A device type with a byte that is no character cannot be checked: the device did
            // not say what it is.
            identificationFailed();
            return;
        }
        const std::string manufacturerId = id.manufacturerId;
        connected(manufacturerId, deviceType);
    }
}

// The frame holds a connection to a device that did not say what it is: it is given back, and
// whatever waits for it fails as a connection that could not be made.
void CommunicationManager::identificationFailed() {
    sendDisconnect();
    endQueued(processresult::NotConnected, false);
}

void CommunicationManager::OnDisconnectResponse(const std::string& invokeId, const std::string& response) {
    if (state_ != State::Disconnecting || invokeId != disconnectInvokeId_) return;
    auto keep = weak_from_this().lock();
    auto r = FDT::tryParseCommunicationDocument(response);
    const bool clean = r && r->kind == DocumentKind::DisconnectResponse;
    connectionEnded();
    endDisconnect(clean ? processresult::Success : processresult::RequestFailed, false);
    pump();  // processes started meanwhile connect again
}

// An FDT frame names the connection by its communication reference; our invoke ids name it too.
// Both are GUIDs, in whichever form a frame writes them (os::guidFromString).
void CommunicationManager::OnAbort(const std::string& id) {
    if (state_ == State::Disconnected || id.empty()) return;
    const auto names = [&id](const std::string& ours) { return !ours.empty() && os::sameGuid(id, ours); };
    const bool ours = names(reference_) || names(connectInvokeId_) || names(disconnectInvokeId_) ||
                      (inFlight_ && names(inFlight_->invokeId)) ||
                      (identification_ && names(identification_->invokeId));
    if (!ours) return;
    auto keep = weak_from_this().lock();
    const bool wasDisconnecting = state_ == State::Disconnecting;
    // A connection whose device never said what it is was not made.
    const bool wasIdentifying = state_ == State::Identifying;
    connectionEnded();
    dropInFlight(true);
    endQueued(wasIdentifying ? processresult::NotConnected : processresult::ConnectionLost, false);
    endDisconnect(wasDisconnecting ? processresult::Success : processresult::ConnectionLost, false);
}

// ---------------------------------------------------------------------------------------------
// Ending the connection

void CommunicationManager::connectionEnded() {
    state_ = State::Disconnected;
    connectInvokeId_.clear();
    disconnectInvokeId_.clear();
    reference_.clear();
    disconnectWanted_ = false;
    identification_.reset();
    if (commObject_) commObject_->ClearConnectedDevice();
    if (auto ctx = context_.lock())
        if (auto params = ctx->Parameters()) params->IsOnline(false);
    if (commObject_) {
        // The connection has ended whatever a listener makes of it.
        try {
            commObject_->RaiseConnectionEnded();
        } catch (...) {
        }
    }
}

void CommunicationManager::sendDisconnect() {
    dropInFlight(false);
    identification_.reset();
    disconnectWanted_ = false;
    state_ = State::Disconnecting;
    disconnectInvokeId_ = newInvokeId();
    bool accepted = false;
    try {
        auto fdt = frameCommunication();
        accepted = fdt && fdt->DisconnectRequest(disconnectInvokeId_,
                                                 requestDocument(DocumentKind::DisconnectRequest, reference_));
    } catch (...) {
        accepted = false;
    }
    if (!accepted) {
        // The frame holds no such connection any more: it is gone either way.
        connectionEnded();
        endDisconnect(processresult::Success, true);
    }
}

void CommunicationManager::endDisconnect(int32_t result, bool later) {
    auto waiters = std::move(disconnectWaiters_);
    disconnectWaiters_.clear();
    for (const auto& w : waiters) {
        auto p = std::make_shared<Process>();
        p->spec.id = w.id;
        p->spec.callback = w.callback;
        if (later) {
            std::weak_ptr<bool> alive = alive_;
            ui::Scheduler::current().post([this, alive, p, result] {
                if (alive.lock()) notify(p, result);
            });
        } else {
            notify(p, result);
        }
    }
}

bool CommunicationManager::StartDisconnect(const std::string& processId,
                                           const std::shared_ptr<IPrivateProcess>& callback) {
    if (!frameCommunication() && state_ == State::Disconnected) return false;
    disconnectWaiters_.push_back({processId, callback});
    endQueued(processresult::Cancelled, true);
    switch (state_) {
        case State::Disconnected:
            endDisconnect(processresult::Success, true);
            break;
        case State::Connecting:
            disconnectWanted_ = true;
            break;
        case State::Identifying:
        case State::Connected:
            sendDisconnect();
            break;
        case State::Disconnecting:
            break;
    }
    return true;
}

bool CommunicationManager::Terminate() {
    // Our side ends first, so an abort the frame reports at once finds nothing left to end.
    const bool active = state_ != State::Disconnected;
    // The frame knows the connection by its reference once it has given one.
    const std::string connection = reference_.empty() ? connectInvokeId_ : reference_;
    endQueued(processresult::Cancelled, true);
    dropInFlight(false);
    connectionEnded();
    endDisconnect(processresult::Success, true);
    try {
        if (active)
            if (auto fdt = frameCommunication()) fdt->Abort(connection);
    } catch (...) {
        // The frame may have dropped the connection already; ours has ended in any case.
    }
    return true;
}

}  // namespace PXKRT02
