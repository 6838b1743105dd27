#include "platform/runtime/CommandRun.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"

namespace PXKRT02 {

namespace {

std::vector<std::shared_ptr<IDataExchangeRequest>> requestsOf(const IDTMContextPtr& context,
                                                              const std::string& processId) {
    auto communication = context ? context->Communication() : nullptr;
    if (!communication) return {};
    return communication->GetProcessRequests(processId);
}

SentTransactions transactionsOf(const IDTMContextPtr& context, const std::string& processId) {
    auto communication = context ? context->Communication() : nullptr;
    if (!communication) return {};
    return communication->GetProcessTransactions(processId);
}

}  // namespace

CommandReport::Cause failureCause(int32_t result) {
    switch (result) {
        case processresult::NotConnected:
            return CommandReport::Cause::NoConnection;
        case processresult::DeviceRejected:
            return CommandReport::Cause::DeviceCheck;
        default:
            return CommandReport::Cause::Device;
    }
}

CommandRun::CommandRun(const IDTMContextPtr& context, std::string id, CommandReport::Work work, std::string processId)
    : context_(context), id_(std::move(id)), processId_(std::move(processId)), work_(work) {}

CommandRun CommandRun::Begin(const IDTMContextPtr& context, const std::string& id, CommandReport::Work work,
                             const std::string& processId) {
    CommandRun run(context, id, work, processId.empty() ? id : processId);
    if (context) context->ReportCommand({.event = CommandReport::Event::Begun, .work = work, .id = id});
    return run;
}

CommandRun::CommandRun(CommandRun&& other) noexcept
    : context_(std::move(other.context_)),
      id_(std::move(other.id_)),
      processId_(std::move(other.processId_)),
      work_(other.work_),
      sent_(std::move(other.sent_)),
      skipped_(other.skipped_),
      collecting_(other.collecting_),
      unread_(std::move(other.unread_)),
      ended_(std::exchange(other.ended_, true)),
      told_(std::move(other.told_)) {}

CommandRun& CommandRun::operator=(CommandRun&& other) noexcept {
    if (this == &other) return *this;
    closeIfOpen();
    context_ = std::move(other.context_);
    id_ = std::move(other.id_);
    processId_ = std::move(other.processId_);
    work_ = other.work_;
    sent_ = std::move(other.sent_);
    skipped_ = other.skipped_;
    collecting_ = other.collecting_;
    unread_ = std::move(other.unread_);
    ended_ = std::exchange(other.ended_, true);
    told_ = std::move(other.told_);
    return *this;
}

CommandRun::~CommandRun() { closeIfOpen(); }

void CommandRun::closeIfOpen() noexcept {
    if (ended_) return;
    try {
        End({.event = CommandReport::Event::Failed, .cause = CommandReport::Cause::Closed});
    } catch (...) {
        // A frame that fails to take the report must not take a page's release down with it.
        ended_ = true;
    }
}

CommandReport CommandRun::ByResult(int32_t result) const {
    const bool success = result == processresult::Success;
    CommandReport end{.event = success ? CommandReport::Event::CarriedOut : CommandReport::Event::Failed,
                      .cause = success ? CommandReport::Cause::None : failureCause(result)};
    end.readsUnsent = !success && ReadsUnsent();
    return end;
}

bool CommandRun::ReadsUnsent() const {
    for (const auto& r : requestsOf(context_.lock(), processId_))
        if (!r->IsWriteRequest() && r->HasFailed() && !r->WasSent()) return true;
    return false;
}

CommandRun::WriteEnd CommandRun::ByWrites(int32_t result) const {
    WriteEnd judged;
    CommandReport& end = judged.end;
    for (const auto& r : requestsOf(context_.lock(), processId_)) {
        if (!r->IsWriteRequest() || !r->HasFailed()) continue;
        (r->AnswerUnread() ? judged.writeUnknown : judged.writeFailed) = true;
        end.writesUnsent = end.writesUnsent || !r->WasSent();
    }
    judged.writeUnknown = judged.writeUnknown && !judged.writeFailed;
    const bool failed = judged.writeFailed || judged.writeUnknown || result == processresult::NotConnected ||
                        result == processresult::DeviceRejected || result == processresult::Cancelled;
    end.event = failed ? CommandReport::Event::Failed : CommandReport::Event::CarriedOut;
    if (failed) end.cause = failureCause(result);
    return judged;
}

void CommandRun::Collect() {
    if (!collecting_) return;
    // Numbers only grow, run after run: what is not above the last one taken, or skipped, was
    // taken already or is not the run's.
    SentTransactions sent = transactionsOf(context_.lock(), processId_);
    const uint64_t last = std::max(skipped_, sent_.empty() ? uint64_t{0} : sent_.back());
    sent_.insert(sent_.end(), std::upper_bound(sent.numbers.begin(), sent.numbers.end(), last), sent.numbers.end());
    for (CommandReport::Unread& u : sent.unread)
        if (u.transaction > last) unread_.push_back(std::move(u));
}

void CommandRun::Collecting(bool on) {
    if (on == collecting_) return;
    if (!on) {
        Collect();
        collecting_ = false;
        return;
    }
    const auto sent = transactionsOf(context_.lock(), processId_).numbers;
    if (!sent.empty()) skipped_ = std::max(skipped_, sent.back());
    collecting_ = true;
}

void CommandRun::Continues(const CommandReport& stand) {
    if (ended_) return;
    Collect();
    const bool failed = stand.standing == CommandReport::Standing::Failed;
    const Told told{stand.standing, failed ? stand.cause : CommandReport::Cause::None, failed && stand.readsUnsent};
    if (told_ == told) return;
    told_ = told;
    if (auto context = context_.lock())
        context->ReportCommand({.event = CommandReport::Event::Continues,
                                .work = work_,
                                .cause = told.cause,
                                .standing = told.standing,
                                .id = id_,
                                .readsUnsent = told.readsUnsent,
                                .transactions = sent_,
                                .unread = unread_});
}

bool CommandRun::End(CommandReport end) {
    if (ended_) return false;
    Collect();
    ended_ = true;
    auto context = context_.lock();
    end.id = id_;
    end.work = work_;
    end.transactions = std::move(sent_);
    end.unread = std::move(unread_);
    if (context) context->ReportCommand(end);
    return end.event == CommandReport::Event::CarriedOut;
}

}  // namespace PXKRT02
