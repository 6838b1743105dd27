#include "tests/platform/runtime/CommStandIns.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/runtime/IParameters.h"
#include "platform/xml/Node.h"

namespace commstandins {

namespace {

std::string hex(const std::vector<uint8_t>& data) {
    std::string s;
    char buf[3];
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

std::vector<uint8_t> unhex(const std::string& text) {
    std::vector<uint8_t> data;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        data.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return data;
}

constexpr const char* kHead = "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";

// The request's element and its CommunicationData, parsed the way a frame would.
struct Request {
    std::string kind, reference;
    int slot = -1, index = -1;
    std::vector<uint8_t> data;
};

std::optional<Request> parse(const std::string& text) {
    xml::Document doc;
    if (!xml::loadText(doc, text)) return std::nullopt;
    xml::Node root = doc.document_element();
    if (std::string(root.name()) != "FDT") return std::nullopt;
    xml::Node node = root.first_child();
    Request r;
    r.kind = node.name();
    r.reference = xml::attribute(node, "communicationReference").value_or("");
    if (xml::Node d = xml::selectFirst(node, "fdt:CommunicationData")) {
        r.slot = std::stoi(*xml::attribute(d, "slot"));
        r.index = std::stoi(*xml::attribute(d, "index"));
        r.data = unhex(xml::attribute(d, "data").value_or(""));
    }
    return r;
}

}  // namespace

std::vector<uint8_t> bytes(const com::Variant& v) {
    if (v.isByteArray()) return v.asBytes();
    if (v.isEmpty()) return {};
    return {static_cast<uint8_t>(v.toLong())};
}

// ---------------------------------------------------------------------------------------------

bool CodecModel::BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>& request,
                                         bool isWrite, const IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<DeviceElement>(element);
    if (!e || e->slot < 0 || e->slot > 255 || e->index < 0 || e->index > 255) return false;
    request->Slot(com::Variant(int32_t(e->slot)));
    request->Index(com::Variant(int32_t(e->index)));
    if (isWrite) request->Data(com::Variant(bytes(e->TransientValue())));
    return true;
}

bool CodecModel::ReadTransactionResponse(const IDTMContextPtr& ctx,
                                         const std::shared_ptr<ITransaction>& response, bool isWrite,
                                         const IPrivateDataElementPtr& element) {
    if (throwOnRead) throw com::Error(com::err::TypeMismatch, "CodecModel", "cannot decode");
    auto e = std::dynamic_pointer_cast<DeviceElement>(element);
    if (!e || response->Slot().toLong() != e->slot || response->Index().toLong() != e->index) return false;
    const auto error = bytes(response->ErrorData());
    const int code = error.size() > 1 ? error[1] : 0;
    if (code == 0xC2 && busyRetries < 6) {
        ++busyRetries;
        ctx->Communication()->RetryRequest();
        return true;
    }
    busyRetries = 0;
    const int32_t field = code == 0 ? 0 : code == 0xC2 ? 0x200000 : 0x800000;
    if (!code && !isWrite) {
        e->DeviceValue(response->Data());
        e->TransientValue(response->Data());
    }
    e->StatusFlags((e->StatusFlags() & ~0xF00000) | field);
    ctx->Parameters()->NotifyChanged(e, "");
    if (isWrite && !code && (e->ElementMode() & 1)) ctx->Communication()->QueueFollowUpRequest(e, 0, -1, 0);
    return true;
}

// ---------------------------------------------------------------------------------------------

void Frame::answer(std::function<void(FDT::IFdtCommunicationEvents&)> call) {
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
    auto r = parse(request);
    if (!callback || !r || r->kind != "ConnectRequest") return false;
    log.push_back("connect");
    ++connects;
    callback_ = callback;
    connectInvokeId_ = invokeId;
    std::string doc = std::string(kHead);
    if (refuseConnect) {
        doc +=
            "<ConnectResponse><fdt:CommunicationError reason=\"connectionRefused\"/></ConnectResponse></FDT>";
    } else {
        connected_ = true;
        doc += "<ConnectResponse communicationReference=\"7\" manufacturerId=\"" + manufacturerId +
               "\" deviceType=\"" + deviceType + "\"/></FDT>";
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnConnectResponse(invokeId, doc); });
    return true;
}

bool Frame::DisconnectRequest(const std::string& invokeId, const std::string& request) {
    auto r = parse(request);
    if (!r || r->kind != "DisconnectRequest" || !connected_ || r->reference != "7") return false;
    log.push_back("disconnect");
    connected_ = false;
    std::string doc = std::string(kHead) + "<DisconnectResponse communicationReference=\"7\"/></FDT>";
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnDisconnectResponse(invokeId, doc); });
    return true;
}

bool Frame::TransactionRequest(const std::string& invokeId, const std::string& request) {
    auto r = parse(request);
    if (!r || !connected_ || r->reference != "7") return false;
    const bool write = r->kind == "WriteRequest";
    if (!write && r->kind != "ReadRequest") return false;
    const Address at{r->slot, r->index};
    log.push_back((write ? "write " : "read ") + std::to_string(at.first) + "/" + std::to_string(at.second) +
                  (write ? " " + hex(r->data) : ""));

    const std::string element = write ? "WriteResponse" : "ReadResponse";
    const std::string data = "<fdt:CommunicationData slot=\"" + std::to_string(at.first) + "\" index=\"" +
                             std::to_string(at.second) + "\"";
    std::string doc;
    bool lost = loseAtTransaction && ++transactions_ >= *loseAtTransaction;
    if (!loseAtTransaction) ++transactions_;
    if (lost) {
        doc = std::string(kHead) + "<" + element + " communicationReference=\"7\">" + data +
              "/><fdt:CommunicationError reason=\"deviceLost\"/></" + element + "></FDT>";
        connected_ = false;
    } else if (auto it = answers.find(at); it != answers.end()) {
        doc = it->second;
    } else if (int& n = busy[at]; n > 0) {
        --n;
        doc = std::string(kHead) + "<" + element + ">" + data +
              "/><fdt:CommunicationError errorData=\"80C200\" reason=\"dpv1Error\"/></" + element + "></FDT>";
    } else if (auto err = errors.find(at); err != errors.end()) {
        doc = std::string(kHead) + "<" + element + ">" + data + "/><fdt:CommunicationError errorData=\"80" +
              hex({err->second}) + "00\" reason=\"dpv1Error\"/></" + element + "></FDT>";
    } else if (write) {
        memory[at] = r->data;
        doc = std::string(kHead) + "<" + element + ">" + data + "/></" + element + "></FDT>";
    } else {
        doc = std::string(kHead) + "<" + element + ">" + data + " data=\"" + hex(memory[at]) + "\"/></" +
              element + "></FDT>";
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnTransactionResponse(invokeId, doc); });
    if (lost) answer([id = connectInvokeId_](FDT::IFdtCommunicationEvents& e) { e.OnAbort(id); });
    return true;
}

bool Frame::Abort(const std::string& invokeId) {
    log.push_back("abort");
    connected_ = false;
    answer([invokeId](FDT::IFdtCommunicationEvents& e) { e.OnAbort(invokeId); });
    return true;
}

// ---------------------------------------------------------------------------------------------

Fixture::Fixture() {
    ctx->Init(nullptr, model, commObject, nullptr);
    ctx->SystemTag("tag");
    ctx->DTMEvents(events);
    ctx->Communication()->FrameCommunication(frame);
}

std::shared_ptr<DeviceElement> Fixture::add(std::string name, int slot, int index, int32_t mode,
                                            com::Variant value) {
    auto e = deviceElement(std::move(name), slot, index, mode);
    e->TransientValue(value);
    ctx->Parameters()->Add(e);
    return e;
}

GroupRun::GroupRun(Fixture& fixture, const std::vector<std::pair<IPrivateDataElementPtr, bool>>& requests)
    : f(fixture) {
    group->Init(f.ctx);
    EXPECT_EQ(group->OpenConnection(), 0);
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
