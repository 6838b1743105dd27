/*
 * Implements a frame's communication channel to a simulated device. Each connect, disconnect,
 * transaction or abort request is parsed and answered by the device at once. It is noted as a
 * pending exchange on its link, and its response is posted to the scheduler to reach the link's
 * callback later. Links are kept by communication reference in links_, and each carries a
 * generation that voids queued deliveries once the link ends abruptly. note and settle keep
 * pending_, lastActivity_ and the open ExchangeRecord in step. The device image's channel option
 * picks the XML shape of answers and whether address and identity are told.
 */
#include "host/FrameCommunication.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/xml/Document.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace host {

using FDT::CommunicationDocument;
using FDT::CommunicationError;
using FDT::DocumentKind;
using FDT::toXml;

namespace {

// Written as the first of the three error bytes of an error answer in TransactionRequest.
constexpr uint8_t kErrorDecodeDpv1 = 0x80;
// A device error code equal to this marks the exchange Busy instead of Error.
constexpr uint8_t kBusy = 0xC2;
// Written as the busCategory attribute of the single bus category GetSupportedProtocols lists.
constexpr const char* kProfibusDpv1BusCategory = "036D1497-387B-11D4-86E1-00E0987270B9";

// The error's third field, its error bytes, is left empty here.
CommunicationDocument failure(const char* what, const std::string& tag, const std::string& descriptor) {
    CommunicationDocument d;
    d.kind = DocumentKind::CommunicationError;
    d.error = CommunicationError{what, tag, {}, descriptor};
    return d;
}

}  // namespace

// A link is held by links_ and by every queued delivery lambda, so it outlives its removal from
// links_ until those have run.
struct FrameCommunication::Link {
    // Weak: the frame owns the DTM, and the DTM holds this channel until it lets go of it; a
    // strong reference back would keep both alive for good.
    std::weak_ptr<FDT::IFdtCommunicationEvents> callback;
    // Lets Abort find a link by the invoke id of its connect request.
    std::string connectInvokeId;
    std::string reference;               // its communication reference once the device took the connection
    uint64_t generation = 0;             // moves on when the link ends abruptly: what was queued is dropped
    std::map<size_t, Exchange> pending;  // its exchanges still waiting for their answer, by number
};

FrameCommunication::FrameCommunication(std::shared_ptr<SimulatedDevice> device, ui::Scheduler* scheduler)
    : device_(std::move(device)), scheduler_(scheduler) {
    // The pointer is copied into the clock lambda instead of capturing this; with none given, the
    // current loop is looked up on each call.
    ui::Scheduler* s = scheduler_;
    device_->setClock([s] { return (s ? *s : ui::Scheduler::current()).now(); });
}

ui::Scheduler& FrameCommunication::scheduler() const { return scheduler_ ? *scheduler_ : ui::Scheduler::current(); }

FrameCommunication::LinkPtr FrameCommunication::find(const std::string& reference) const {
    // An empty reference stands for the only connection when exactly one exists; with none or
    // several it finds nothing.
    if (reference.empty()) return links_.size() == 1 ? links_.begin()->second : nullptr;
    auto it = links_.find(reference);
    return it == links_.end() ? nullptr : it->second;
}

void FrameCommunication::close(const LinkPtr& link) {
    // A refused link has no reference, and a closed one is no longer in links_; either way nothing
    // happens, so a second close does nothing.
    if (link->reference.empty() || links_.erase(link->reference) == 0) return;
    identities_.erase(link->reference);
    // The device is let go only when its last connection ends.
    if (links_.empty()) device_->disconnect();
}

std::shared_ptr<const ExchangeRecord> FrameCommunication::openRecord() {
    // The record starts counting at the current exchange number, so its numbers match those note
    // hands out from now on; only a weak reference is kept here.
    auto record = std::make_shared<ExchangeRecord>(exchanges_);
    record_ = record;
    return record;
}

size_t FrameCommunication::note(Exchange exchange, const LinkPtr& link) {
    lastActivity_ = scheduler().now();
    // Numbers are never reused: after three exchanges the next one gets 3.
    const size_t number = exchanges_++;
    link->pending.emplace(number, exchange);
    ++pending_;
    if (auto record = record_.lock()) record->note(std::move(exchange));
    return number;
}

void FrameCommunication::settle(const LinkPtr& link, size_t exchange, Exchange::Outcome outcome, int64_t waitedMs) {
    // extract makes settling happen at most once: an exchange already settled or dropped is
    // missing, so a late delivery or timer cannot lower pending_ twice.
    auto node = link->pending.extract(exchange);
    if (node.empty()) return;
    --pending_;
    lastActivity_ = scheduler().now();
    auto record = record_.lock();
    // With no open record only the counters change.
    if (!record) return;
    Exchange& settled = node.mapped();
    settled.outcome = outcome;
    settled.waitedMs = waitedMs;
    // A record opened after this exchange was noted has no entry for it, so settledEarlier takes
    // it.
    if (Exchange* e = record->find(exchange))
        *e = std::move(settled);
    else
        record->settledEarlier(std::move(settled));
}

void FrameCommunication::dropPending(const LinkPtr& link, Exchange::Outcome outcome) {
    std::vector<size_t> numbers;
    // Numbers are copied first because settle erases from link->pending while it would be
    // iterated.
    for (const auto& entry : link->pending) numbers.push_back(entry.first);
    for (const size_t number : numbers) settle(link, number, outcome);
}

void FrameCommunication::giveUp(const LinkPtr& link, size_t exchange, Call givenUp) {
    // The timed-out exchange is settled first, with the full bound as its wait, so dropPending
    // does not sweep it up as Dropped.
    settle(link, exchange, Exchange::Outcome::TimedOut, kAnswerBoundMs);
    dropPending(link, Exchange::Outcome::Dropped);
    // Voids every delivery already queued for this link, the late answer among them.
    ++link->generation;
    close(link);
    // close only erases map entries, so link->reference is still readable here for the default
    // OnAbort.
    if (!givenUp) givenUp = [reference = link->reference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(reference); };
    // The frame's own doing: its owner learns at once that the connection has ended.
    scheduler().post([link, givenUp = std::move(givenUp)] {
        // The callback is held weakly: an owner already gone is skipped.
        if (auto callback = link->callback.lock()) givenUp(*callback);
    });
}

void FrameCommunication::deliver(const LinkPtr& link, int64_t delay, Call call, std::optional<size_t> exchange,
                                 Exchange::Outcome outcome, Call givenUp) {
    // The generation at queue time: a loss, abort or give-up before run executes bumps it and
    // discards this delivery.
    uint64_t generation = link->generation;
    // A weak reference to the channel: once the channel is gone, settling is skipped but the owner
    // is still called.
    std::weak_ptr<FrameCommunication> channel = com::self(this);
    auto run = [link, generation, channel, exchange, outcome, call = std::move(call)] {
        if (link->generation != generation) return;
        // Settled before the owner is called, so the exchange no longer counts as pending when the
        // owner sees its answer.
        if (auto c = channel.lock(); c && exchange) c->settle(link, *exchange, outcome);
        if (auto callback = link->callback.lock()) call(*callback);
    };
    ui::Scheduler& s = scheduler();
    // Only noted exchanges can time out. With a delay of 130000 ms against the 120000 ms bound,
    // the answer is never delivered and giveUp runs at 120000 ms instead.
    if (exchange && delay > kAnswerBoundMs) {
        // The answer would come after the frame has stopped waiting for it.
        auto timer = std::make_shared<ui::Scheduler::TimerId>();
        *timer = s.startTimer(kAnswerBoundMs, [&s, timer, link, generation, channel, exchange, givenUp] {
            // The timer cancels itself when it first fires, so its work runs once.
            s.cancelTimer(*timer);
            // A link that ended in the meantime is not given up on a second time.
            if (auto c = channel.lock(); c && link->generation == generation) c->giveUp(link, *exchange, givenUp);
        });
        return;
    }
    // Even a zero delay is posted, never run inline, so a response always comes after the request
    // call has returned.
    if (delay <= 0) {
        s.post(std::move(run));
        return;
    }
    auto timer = std::make_shared<ui::Scheduler::TimerId>();
    *timer = s.startTimer(delay, [&s, timer, run = std::move(run)] {
        s.cancelTimer(*timer);
        run();
    });
}

bool FrameCommunication::ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback,
                                        const std::string& systemTag, const std::string& invokeId,
                                        const std::string& request) {
    auto doc = FDT::tryParseCommunicationDocument(request);
    // A rejected request makes no link, no exchange and no device call.
    if (!callback || !doc || doc->kind != DocumentKind::ConnectRequest) return false;

    auto link = std::make_shared<Link>();
    link->callback = callback;
    link->connectInvokeId = invokeId;

    SimulatedDevice::ConnectAnswer answer = device_->connect(doc->busAddress);
    Exchange asked;
    asked.kind = Exchange::Kind::Connect;
    asked.reason = answer.reason;
    // Connect attempts are noted even when refused; the refusal's reason goes into the record.
    const size_t exchange = note(std::move(asked), link);
    CommunicationDocument response;
    if (answer.accepted) {
        response.kind = DocumentKind::ConnectResponse;
        response.busAddress = answer.busAddress;
        // References come from a counter starting at 1, and only accepted links are registered; a
        // refused link is reachable only through the queued delivery.
        response.communicationReference = link->reference = FDT::communicationReference(nextReference_++);
        links_[link->reference] = link;
        identities_[response.communicationReference] = {answer.manufacturerId, answer.deviceType};
    } else {
        // The document's own system tag wins; the call's argument is used when it is empty.
        response =
            failure(FDT::kErrorConnectionRefused, doc->systemTag.empty() ? systemTag : doc->systemTag, answer.reason);
        if (log_) log_->refusedConnection(answer.busAddress);
    }
    // A connection the frame stops waiting for is answered as aborted: its owner knows no
    // communication reference yet.
    const std::string& tag = doc->systemTag.empty() ? systemTag : doc->systemTag;
    // A refused connect is settled as Error; both the response and the give-up answer go to
    // OnConnectResponse under the connect's invoke id.
    deliver(
        link, device_->connectionDelay(),
        [invokeId, xml = toXml(response, shape())](FDT::IFdtCommunicationEvents& e) {
            e.OnConnectResponse(invokeId, xml);
        },
        exchange, answer.accepted ? Exchange::Outcome::Answered : Exchange::Outcome::Error,
        [invokeId, xml = toXml(failure(FDT::kErrorAborted, tag, "The device did not answer"), shape())](
            FDT::IFdtCommunicationEvents& e) { e.OnConnectResponse(invokeId, xml); });
    return true;
}

bool FrameCommunication::DisconnectRequest(const std::string& invokeId, const std::string& request) {
    auto doc = FDT::tryParseCommunicationDocument(request);
    if (!doc || doc->kind != DocumentKind::DisconnectRequest) return false;
    LinkPtr link = find(doc->communicationReference);
    // An unknown reference is rejected, and no response follows.
    if (!link) return false;
    // Closed at once, so the reference cannot be found again. The generation is left unchanged, so
    // the response queued below still goes out.
    close(link);

    CommunicationDocument response;
    response.kind = DocumentKind::DisconnectResponse;
    response.communicationReference = link->reference;
    response.busAddress = device_->busAddress();
    // No exchange is passed, so this response is never timed out whatever the delay.
    deliver(link, device_->connectionDelay(),
            [invokeId, xml = toXml(response, shape())](FDT::IFdtCommunicationEvents& e) {
                e.OnDisconnectResponse(invokeId, xml);
            });
    return true;
}

bool FrameCommunication::TransactionRequest(const std::string& invokeId, const std::string& request) {
    auto doc = FDT::tryParseCommunicationDocument(request);
    if (!doc || (doc->kind != DocumentKind::ReadRequest && doc->kind != DocumentKind::WriteRequest)) return false;
    LinkPtr link = find(doc->communicationReference);
    if (!link) return false;
    const std::string& reference = link->reference;

    bool write = doc->kind == DocumentKind::WriteRequest;
    // The device sees only the low byte (index 260 reaches it as 4), while the response echoes the
    // document's own values.
    auto slot = static_cast<uint8_t>(doc->slot);
    auto index = static_cast<uint8_t>(doc->index);
    SimulatedDevice::Answer answer = write ? device_->write(slot, index, doc->data) : device_->read(slot, index);
    // The data sent is logged for writes and the device's data for reads; a lost answer logs no
    // error code and a zero delay.
    if (log_)
        log_->transaction(write, slot, index, write ? doc->data : answer.data,
                          answer.lost ? std::nullopt : std::optional<uint8_t>(answer.errorCode),
                          device_->isSecret(slot, index), answer.lost ? 0 : answer.delayMs);

    CommunicationDocument response;
    response.kind = write ? DocumentKind::WriteResponse : DocumentKind::ReadResponse;
    response.communicationReference = reference;
    response.slot = doc->slot;
    response.index = doc->index;
    Exchange::Outcome outcome = Exchange::Outcome::Answered;
    // Loss comes first, then the busy code, then any other nonzero code.
    if (answer.lost)
        outcome = Exchange::Outcome::Lost;
    else if (answer.errorCode == kBusy)
        outcome = Exchange::Outcome::Busy;
    else if (answer.errorCode != 0)
        outcome = Exchange::Outcome::Error;
    Exchange asked;
    asked.kind = write ? Exchange::Kind::Write : Exchange::Kind::Read;
    asked.slot = slot;
    asked.index = index;
    asked.errorCode = answer.errorCode;
    asked.transaction = ExchangeRecord::transactionNumber(invokeId);
    const size_t exchange = note(std::move(asked), link);
    if (answer.lost) {
        response = failure(FDT::kErrorDeviceLost, "", "The device does not answer");
    } else if (answer.errorCode != 0) {
        // Three error bytes: the fixed first byte, the device's code, then zero.
        response.errorCode = {kErrorDecodeDpv1, answer.errorCode, 0};
    } else if (!write) {
        response.data = std::move(answer.data);
    }

    if (answer.lost) {
        // Whatever was still queued for this link is void; the error and the abort are not.
        auto lost = link->pending.extract(exchange);
        dropPending(link, Exchange::Outcome::Dropped);
        link->pending.insert(std::move(lost));
        // Voids deliveries queued earlier, but not the two queued below, which capture the new
        // generation.
        ++link->generation;
        close(link);
    }
    deliver(
        link, answer.delayMs,
        [invokeId, xml = transactionAnswer(response, *doc, reference)](FDT::IFdtCommunicationEvents& e) {
            e.OnTransactionResponse(invokeId, xml);
        },
        exchange, outcome);
    // Queued after the deviceLost response with the same delay.
    if (answer.lost)
        deliver(link, answer.delayMs, [reference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(reference); });
    return true;
}

bool FrameCommunication::Abort(const std::string& communicationReference) {
    // Looked up by communication reference, then by connect invoke id, and last as the single
    // connection, so an unmatched string still aborts a lone connection.
    LinkPtr link = links_.contains(communicationReference) ? links_.at(communicationReference) : nullptr;
    // Before its connect response a connection is known by the connect request's invoke id.
    for (const auto& [ref, l] : links_)
        if (!link && l->connectInvokeId == communicationReference) link = l;
    if (!link) link = find("");
    if (!link) return false;
    dropPending(link, Exchange::Outcome::Dropped);
    ++link->generation;
    close(link);
    // OnAbort comes after the device's connection delay, with no exchange, so it cannot be timed
    // out.
    deliver(link, device_->connectionDelay(),
            [reference = link->reference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(reference); });
    return true;
}

void FrameCommunication::abortAll() {
    // links_ is emptied up front, so later lookups find nothing; the device is let go once here
    // instead of link by link.
    const auto links = std::exchange(links_, {});
    identities_.clear();
    device_->disconnect();
    for (const auto& entry : links) {
        const LinkPtr& link = entry.second;
        dropPending(link, Exchange::Outcome::Abandoned);
        ++link->generation;
        // The frame's own doing: nothing waits for the device.
        scheduler().post([link, reference = entry.first] {
            if (auto callback = link->callback.lock()) callback->OnAbort(reference);
        });
    }
}

bool FrameCommunication::fdtOnly() const {
    return device_->image().option(SimulatedDevice::kChannelOption) == SimulatedDevice::kChannelFdtOnly;
}

namespace {

// A response as a frame of another maker may write it: with an element of its own inside it
// (unknown), or with the device's error bytes as an errorCode on the FDT root. A failure of the bus
// is written as it is.
std::string foreignAnswer(const CommunicationDocument& response, bool unknown) {
    const bool errorAnswer = !response.errorCode.empty();
    // Bus failures, and answers without error bytes when no element is to be added, are written
    // unchanged.
    if (response.kind == DocumentKind::CommunicationError || (!unknown && !errorAnswer)) return toXml(response);
    auto doc = xml::parseText(toXml(response));
    xml::Node root = doc->document_element();
    // The root's first child is the response element.
    xml::Node answered = root.first_child();
    if (unknown) {
        // Adds a VendorInfo child with one attribute inside the response element.
        xml::setAttribute(xml::addElement(answered, "VendorInfo"), "a", "1");
    } else {
        xml::removeAttribute(answered, "errorCode");
        // The error bytes move from the response element to the root.
        xml::setAttribute(root, "errorCode", FDT::toHex(response.errorCode));
    }
    return xml::toString(*doc);
}

// The shape of the answers the channel option asks for.
FDT::Shape shapeOf(const std::string& channel) {
    // Any other option value, none included, gives the plain FDT shape.
    return channel == SimulatedDevice::kChannelNoNamespace ? FDT::Shape::NoNamespace : FDT::Shape::Fdt;
}

}  // namespace

FDT::Shape FrameCommunication::shape() const {
    return shapeOf(device_->image().option(SimulatedDevice::kChannelOption));
}

std::string FrameCommunication::transactionAnswer(const CommunicationDocument& response,
                                                  const CommunicationDocument& request,
                                                  const std::string& reference) const {
    const std::string where = device_->image().option(SimulatedDevice::kChannelOption);
    if (where == SimulatedDevice::kChannelUnknownElement || where == SimulatedDevice::kChannelErrorOnRoot)
        return foreignAnswer(response, where == SimulatedDevice::kChannelUnknownElement);
    const bool unprefixed = where == SimulatedDevice::kChannelFailureUnprefixed;
    const bool inside = unprefixed || where == SimulatedDevice::kChannelFailureInside;
    // Answers with neither a failure nor error bytes, and all answers when the option keeps
    // failures outside, are written straight in the option's shape.
    if (!inside || (response.kind != DocumentKind::CommunicationError && response.errorCode.empty()))
        return toXml(response, shapeOf(where));
    // An error answer's failure carries the device's error bytes.
    CommunicationDocument failure = response;
    // Error bytes become a failure carrying them; a bus failure such as deviceLost is kept as it
    // is.
    if (failure.kind != DocumentKind::CommunicationError) {
        failure.kind = DocumentKind::CommunicationError;
        failure.error = CommunicationError{"", "", response.errorCode, "The device answered with an error"};
    }
    CommunicationDocument answered;
    answered.kind =
        request.kind == DocumentKind::WriteRequest ? DocumentKind::WriteResponse : DocumentKind::ReadResponse;
    answered.communicationReference = reference;
    answered.slot = request.slot;
    answered.index = request.index;
    // The response and the failure are written separately, and the failure's element is copied
    // inside the response element.
    auto holder = xml::parseText(toXml(answered));
    auto failed = xml::parseText(toXml(failure));
    xml::Node error = holder->document_element().first_child().append_copy(failed->document_element().first_child());
    // Drops the namespace prefix, keeping only the local name.
    if (unprefixed) error.set_name(std::string(xml::localName(error)).c_str());
    // A failure made from error bytes has an empty communicationError, whose attribute is removed
    // instead of written empty.
    if (failure.error->communicationError.empty()) xml::removeAttribute(error, "communicationError");
    return xml::toString(*holder);
}

std::optional<int> FrameCommunication::DeviceBusAddress() {
    // With the fdt-only option the DTM is told no address and must ask through FDT documents.
    if (fdtOnly()) return std::nullopt;
    return device_->busAddress();
}

std::optional<FDT::ConnectedIdentity> FrameCommunication::ConnectedDevice(const std::string& communicationReference) {
    if (fdtOnly()) return std::nullopt;
    // close erases the identity, so a closed or refused connection gives nothing.
    auto it = identities_.find(communicationReference);
    if (it == identities_.end()) return std::nullopt;
    return it->second;
}

std::string FrameCommunication::GetSupportedProtocols() {
    xml::Document doc;
    // A protocols document naming one bus category, with communicationType "supported".
    xml::Node root = xml::newFdtDocument(doc, xml::schema::kProtocols);
    xml::Node category = xml::addElement(xml::addElement(root, "fdt:BusCategories"), "fdt:BusCategory");
    xml::setAttribute(category, "busCategory", kProfibusDpv1BusCategory);
    xml::setAttribute(category, "busCategoryName", "PROFIBUS DP/V1");
    xml::setAttribute(xml::addElement(category, "fdt:CommunicationTypeEntry"), "communicationType", "supported");
    return xml::toString(doc);
}

}  // namespace host
