#include "tests/support/CommStandIns.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/runtime/IParameters.h"

namespace commstandins {

namespace {

// Two uppercase hex digits per byte with no separators; buf holds the two digits and the
// terminating NUL.
std::string hex(const std::vector<uint8_t>& data) {
    std::string s;
    char buf[3];
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

// The request as the frame reads it.
struct Request {
    std::string kind, reference;
    int slot = -1, index = -1;
    std::vector<uint8_t> data;
    std::optional<int> busAddress;
};

// Gives nullopt for text that is not a communication document. The kind becomes its element name,
// which Frame compares as a string.
std::optional<Request> parse(const std::string& text) {
    auto doc = FDT::tryParseCommunicationDocument(text);
    if (!doc) return std::nullopt;
    return Request{
        FDT::elementName(doc->kind), doc->communicationReference, doc->slot, doc->index, doc->data, doc->busAddress};
}

std::string document(FDT::CommunicationDocument d, const std::string& reference) {
    // Replies carry the frame's reference; error documents are left as built.
    if (d.kind != FDT::DocumentKind::CommunicationError) d.communicationReference = reference;
    return FDT::toXml(d);
}

FDT::CommunicationDocument failure(const char* what) {
    FDT::CommunicationDocument d;
    d.kind = FDT::DocumentKind::CommunicationError;
    d.error = FDT::CommunicationError{what, "tag", {}, ""};
    return d;
}

}  // namespace

// A byte array is taken as is and Empty gives no bytes. Any other value becomes the single low
// byte of its integer value, e.g. 300 gives 44.
std::vector<uint8_t> bytes(const com::Variant& v) {
    if (v.isByteArray()) return v.asBytes();
    if (v.isEmpty()) return {};
    return {static_cast<uint8_t>(v.toLong())};
}

// ---------------------------------------------------------------------------------------------

RequestBuilt CodecModel::BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>& request,
                                                 bool isWrite, const IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<DeviceElement>(element);
    // An element that is not a DeviceElement, or has slot or index outside 0..255, gives the
    // default RequestBuilt. A write without a value is reported as withheld with NoValue.
    if (!e || e->slot < 0 || e->slot > 255 || e->index < 0 || e->index > 255) return {};
    if (isWrite && e->TransientValue().isEmpty()) return {.withheld = {{e->Name(), ValueFault::NoValue}}};
    request->Slot(com::Variant(int32_t(e->slot)));
    request->Index(com::Variant(int32_t(e->index)));
    if (isWrite) request->Data(com::Variant(bytes(e->TransientValue())));
    return {.built = true};
}

AnswerTaken CodecModel::ReadTransactionResponse(const IDTMContextPtr& ctx,
                                                const std::shared_ptr<ITransaction>& response, bool isWrite,
                                                const IPrivateDataElementPtr& element, const IDataExchangeRequest*) {
    // throwOnRead lets a test make decoding fail.
    if (throwOnRead) throw com::Error(com::err::TypeMismatch, "CodecModel", "cannot decode");
    auto e = std::dynamic_pointer_cast<DeviceElement>(element);
    if (!e || response->Slot().toLong() != e->slot || response->Index().toLong() != e->index) return {};
    const auto error = bytes(response->ErrorData());
    const int code = error.size() > 1 ? error[1] : 0;
    if (code == 0xC2 && busyRetries < 6) {
        ++busyRetries;
        return {.taken = true, .retry = true};
    }
    // busyRetries is one counter for the whole model, reset by any answer that is not retried.
    busyRetries = 0;
    const int32_t field = code == 0 ? 0 : code == 0xC2 ? 0x200000 : 0x800000;
    AnswerTaken answer{.taken = true};
    if (!code && !isWrite) {
        const auto data = bytes(response->Data());
        // The device's words for "no value" and for a value the element cannot hold.
        if (data == noValue) {
            answer.findings.push_back({e->Name(), ValueFault::NoValue});
        } else {
            e->DeviceValue(response->Data());
            e->TransientValue(response->Data());
            if (data == unfit) answer.findings.push_back({e->Name(), ValueFault::Unfit});
        }
    }
    // Only the bits under 0xF00000 are replaced, e.g. flags 0x100003 with code 0 become 0x000003.
    e->StatusFlags((e->StatusFlags() & ~0xF00000) | field);
    ctx->Parameters()->NotifyChanged(e, "");
    // A successful write asks for a read back only when bit 0 of the element mode is set.
    answer.readBack = isWrite && !code && (e->ElementMode() & 1);
    return answer;
}

// ---------------------------------------------------------------------------------------------

void Frame::answer(std::function<void(FDT::IFdtCommunicationEvents&)> call) {
    // silent drops all answers. The callback is held weakly, so an answer does nothing if the
    // callback is gone by delivery time. Answers are posted or collected in held_, and never
    // called inside the request.
    if (silent) return;
    std::weak_ptr<FDT::IFdtCommunicationEvents> cb = callback_;
    auto deliver = [cb, call] {
        if (auto callback = cb.lock()) call(*callback);
    };
    hold ? held_.push_back(deliver) : ui::Scheduler::current().post(deliver);
}

void Frame::release() {
    for (auto& call : held_) ui::Scheduler::current().post(call);
    held_.clear();
}

bool Frame::ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string&,
                           const std::string& invokeId, const std::string& request) {
    requests.push_back(request);
    auto r = parse(request);
    // The request text is recorded before the checks, so refused requests also show in requests.
    if (!callback || !r || r->kind != "ConnectRequest") return false;
    log.push_back("connect");
    ++connects;
    callback_ = callback;
    std::string doc;
    // A refused connect still answers, with a connection-refused error document, and leaves the
    // frame disconnected.
    if (refuseConnect) {
        doc = document(failure(FDT::kErrorConnectionRefused), reference);
    } else {
        connected_ = true;
        FDT::CommunicationDocument d;
        d.kind = FDT::DocumentKind::ConnectResponse;
        d.busAddress = r->busAddress;
        doc = document(d, reference);
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnConnectResponse(invokeId, doc); });
    return true;
}

bool Frame::DisconnectRequest(const std::string& invokeId, const std::string& request) {
    requests.push_back(request);
    auto r = parse(request);
    if (!r || r->kind != "DisconnectRequest" || !connected_ || r->reference != reference) return false;
    log.push_back("disconnect");
    connected_ = false;
    FDT::CommunicationDocument d;
    d.kind = FDT::DocumentKind::DisconnectResponse;
    d.busAddress = 126;
    std::string doc = document(d, reference);
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnDisconnectResponse(invokeId, doc); });
    return true;
}

bool Frame::TransactionRequest(const std::string& invokeId, const std::string& request) {
    requests.push_back(request);
    auto r = parse(request);
    if (!r || !connected_ || r->reference != reference) return false;
    const bool write = r->kind == "WriteRequest";
    if (!write && r->kind != "ReadRequest") return false;
    const Address at{r->slot, r->index};
    // Log lines look like "read 1/2" or "write 1/2 0A0B", the form Fixture::transactions filters
    // for.
    log.push_back((write ? "write " : "read ") + std::to_string(at.first) + "/" + std::to_string(at.second) +
                  (write ? " " + hex(r->data) : ""));

    FDT::CommunicationDocument response;
    response.kind = write ? FDT::DocumentKind::WriteResponse : FDT::DocumentKind::ReadResponse;
    response.slot = at.first;
    response.index = at.second;
    std::string doc;
    // transactions_ counts every transaction either way. With loseAtTransaction = 2, the second
    // and every later transaction gets a device-lost error, drops the connection and is followed
    // by an OnAbort.
    bool lost = loseAtTransaction && ++transactions_ >= *loseAtTransaction;
    if (!loseAtTransaction) ++transactions_;
    // Outcomes are tried in order: lost, canned answer, busy countdown, fixed error code, then
    // memory. busy[at] and memory[at] create zero or empty entries, so a read of an unwritten
    // address gives empty data.
    if (lost) {
        doc = document(failure(FDT::kErrorDeviceLost), reference);
        connected_ = false;
    } else if (auto it = answers.find(at); it != answers.end()) {
        doc = it->second;
    } else if (int& n = busy[at]; n > 0) {
        --n;
        response.errorCode = {0x80, 0xC2, 0x00};
        doc = document(response, reference);
    } else if (auto err = errors.find(at); err != errors.end()) {
        response.errorCode = {0x80, err->second, 0x00};
        doc = document(response, reference);
    } else if (write) {
        memory[at] = r->data;
        doc = document(response, reference);
    } else {
        response.data = memory[at];
        doc = document(response, reference);
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnTransactionResponse(invokeId, doc); });
    // The abort is posted after the transaction response.
    if (lost) answer([id = reference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(id); });
    return true;
}

void Frame::abortConnection() { abortConnection(reference); }

// Any reference is accepted, so the abort can name a connection other than the frame's.
void Frame::abortConnection(const std::string& writtenReference) {
    connected_ = false;
    answer([writtenReference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(writtenReference); });
}

std::optional<FDT::ConnectedIdentity> Frame::ConnectedDevice(const std::string& asked) {
    if (!connected_ || asked != reference) return std::nullopt;
    return FDT::ConnectedIdentity{manufacturerId, deviceType};
}

// As an FDT frame does: the connection is named by its communication reference.
bool Frame::Abort(const std::string&) {
    // The argument is ignored; the abort always names the frame's reference.
    log.push_back("abort");
    connected_ = false;
    answer([id = reference](FDT::IFdtCommunicationEvents& e) { e.OnAbort(id); });
    return true;
}

// ---------------------------------------------------------------------------------------------

Fixture::Fixture() {
    ctx->Init(nullptr, model, commObject, nullptr);
    ctx->SystemTag("tag");
    ctx->DTMEvents(events);
    ctx->Communication()->FrameCommunication(frame);
}

std::shared_ptr<DeviceElement> Fixture::add(std::string name, int slot, int index, int32_t mode, com::Variant value) {
    auto e = deviceElement(std::move(name), slot, index, mode);
    // The transient value is set before Add, so the element enters the parameters with its value.
    e->TransientValue(value);
    ctx->Parameters()->Add(e);
    return e;
}

GroupRun::GroupRun(Fixture& fixture, const std::vector<std::pair<IPrivateDataElementPtr, bool>>& requests)
    : f(fixture) {
    group->Init(f.ctx);
    EXPECT_EQ(group->OpenConnection(), 0);
    // The bool of each pair marks a write.
    for (const auto& [e, write] : requests) group->AddDataExchangeRequest(e, write);
    EXPECT_EQ(group->ExecuteDataExchangeRequests(callback, -1, -1), 0);
}

std::vector<std::string> Fixture::transactions() const {
    std::vector<std::string> t;
    for (const auto& line : frame->log)
        if (line.rfind("read", 0) == 0 || line.rfind("write", 0) == 0) t.push_back(line);
    return t;
}

}  // namespace commstandins
