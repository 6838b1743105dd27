/*
 * Runs a list of data exchange requests as a process of the context's communication manager, under
 * an id built once from a new GUID. The group must be opened before requests can be added or run,
 * and each add republishes the list under that id. Closing, Exit and destruction cancel the
 * process and drop its requests.
 */
#include "platform/runtime/TransferGroup.h"

#include <algorithm>

#include "platform/os/Guid.h"
#include "platform/runtime/CommunicationManager.h"
#include "platform/runtime/DataExchangeRequest.h"
#include "platform/runtime/IDTMContext.h"

namespace PXKRT02 {

TransferGroup::TransferGroup() {
    std::string id = os::guidToString(os::createGuid());
    // The id is the GUID text without its first and last character.
    processId_ = "TransferGroup-" + id.substr(1, id.size() - 2);
}

TransferGroup::~TransferGroup() {
    if (auto m = manager()) {
        m->CancelProcess(processId_);
        m->DropProcessRequests(processId_);
    }
}

std::shared_ptr<CommunicationManager> TransferGroup::manager() const {
    auto ctx = context_.lock();
    // Returns null when the context is gone or its communication object is no
    // CommunicationManager; callers then fail or skip.
    return ctx ? std::dynamic_pointer_cast<CommunicationManager>(ctx->Communication()) : nullptr;
}

void TransferGroup::Init(const IDTMContextPtr& context) {
    // Moving to another context, or to none, first closes the group on the old one; the same
    // context leaves it open.
    if (context_.lock() != context) Exit();
    context_ = context;
}

int32_t TransferGroup::IsBusy() const {
    auto m = manager();
    return m && m->IsProcessActive(processId_) ? 1 : 0;
}

int32_t TransferGroup::OpenConnection() {
    auto m = manager();
    if (!m) return groupresult::Failed;
    // A new list whatever the outcome, and a failed open leaves the group closed: an earlier
    // list is never run, nor an empty one on a connection that is not there.
    requests_.clear();
    m->SetProcessRequests(processId_, requests_);
    open_ = false;
    if (!m->FrameCommunication() || !m->OpenConnection()) return groupresult::NotConnected;
    open_ = true;
    return 0;
}

int32_t TransferGroup::AddDataExchangeRequest(const IPrivateDataElementPtr& element, bool isWrite) {
    auto m = manager();
    if (!m || !element || !open_) return groupresult::Failed;
    requests_.push_back(std::make_shared<DataExchangeRequest>(element, isWrite));
    // The manager gets the whole list again after each add, so its copy matches the group's.
    m->SetProcessRequests(processId_, requests_);
    return 0;
}

int32_t TransferGroup::ExecuteDataExchangeRequests(const std::shared_ptr<IPrivateProcess>& callback, int32_t repeat,
                                                   int32_t keep) {
    auto m = manager();
    if (!m || !open_) return groupresult::Failed;
    // One run at a time: a group whose process is still active reports Busy and queues nothing.
    if (m->IsProcessActive(processId_)) return groupresult::Busy;
    CommunicationManager::ProcessSpec spec;
    spec.id = processId_;
    spec.callback = callback;
    spec.requests = requests_;
    // A one-shot run takes its requests with it: a later command never sends them again, even
    // when it runs without opening the connection anew.
    const bool oneShot = isOneShot(repeat, keep);
    if (oneShot) spec.consumeRequests = true;
    // When the start fails, requests_ stays as it was, even for a one-shot run.
    if (!m->StartProcess(std::move(spec))) return groupresult::NotConnected;
    if (oneShot) requests_.clear();
    return 0;
}

int32_t TransferGroup::CloseConnection() {
    open_ = false;
    requests_.clear();
    if (auto m = manager()) {
        m->CancelProcess(processId_);
        m->DropProcessRequests(processId_);
    }
    return 0;
}

void TransferGroup::Exit() {
    CloseConnection();
    context_.reset();
}

bool TransferGroup::IsOwnProcess(const std::string& processId) const {
    // The comparison ignores case and covers the full length, so a prefix or a longer id never
    // matches.
    return std::equal(processId.begin(), processId.end(), processId_.begin(), processId_.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace PXKRT02
