#pragma once
// Stand-ins for the communication tests: a device behind a frame communication that answers
// on the scheduler (with faults to order), elements with a device address, a data model with a
// small byte codec, and logs of what the frame and the process callbacks were told.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/runtime/CommObject.h"
#include "platform/runtime/CommunicationManager.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransaction.h"
#include "platform/runtime/TransferGroup.h"
#include "platform/ui/Scheduler.h"
#include "platform/xml/Node.h"
#include "tests/support/StandIns.h"

namespace commstandins {

using namespace PXKRT02;
using Address = std::pair<int, int>;

// An element at a slot and index (-1: none). Mode 1 uploads, 2 downloads.
class DeviceElement : public standins::Element {
  public:
    DeviceElement(std::string name, int atSlot, int atIndex, int32_t mode)
        : Element(std::move(name)), slot(atSlot), index(atIndex) {
        ElementMode(mode);
    }
    int slot, index;
};

inline std::shared_ptr<DeviceElement> deviceElement(std::string name, int slot, int index, int32_t mode = 3) {
    return std::make_shared<DeviceElement>(std::move(name), slot, index, mode);
}

// Reads and writes whole byte arrays; DP-V1 errors set the device-error field (&H800000, busy
// &H200000), busy answers are retried up to six times in a row, a write of an upload element
// is read back.
class CodecModel : public standins::Model {
  public:
    bool BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>& request, bool isWrite,
                                 const IPrivateDataElementPtr& element) override;
    bool ReadTransactionResponse(const IDTMContextPtr& ctx, const std::shared_ptr<ITransaction>& response, bool isWrite,
                                 const IPrivateDataElementPtr& element) override;
    int busyRetries = 0;
    bool throwOnRead = false;
};

// The frame's communication to a scripted device. Every answer is posted to the current loop.
class Frame : public FDT::IFdtCommunication {
  public:
    std::string typeName() const override { return "Frame"; }
    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override;
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override;
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override;
    bool Abort(const std::string& invokeId) override;
    std::string GetSupportedProtocols() override { return ""; }

    // The device.
    std::map<Address, std::vector<uint8_t>> memory;
    std::map<Address, int> busy;             // busy answers still to give
    std::map<Address, uint8_t> errors;       // a DP-V1 error code for every access
    std::map<Address, std::string> answers;  // a raw answer document instead of the device's
    std::optional<int> loseAtTransaction;    // the n-th transaction (from 1) finds the device gone
    bool refuseConnect = false;
    bool silent = false;  // takes requests, never answers
    bool hold = false;    // keeps the answers until release() sends them
    void release();
    std::string manufacturerId = "42", deviceType = "FLOW7   ";

    std::vector<std::string> log;  // "connect", "read 0/17", "write 0/34 0999", "disconnect", "abort"
    int connects = 0;

  private:
    void answer(std::function<void(FDT::IFdtCommunicationEvents&)> call);
    std::weak_ptr<FDT::IFdtCommunicationEvents> callback_;  // the frame does not keep the DTM's side alive
    std::vector<std::function<void()>> held_;
    std::string connectInvokeId_;
    bool connected_ = false;
    int transactions_ = 0;
};

// What the frame hears through IDtmEvents.
class FrameEvents : public FDT::IDtmEvents {
  public:
    void OnFunctionChanged(const std::string&) override {}
    bool RequestOpenGUI(const std::string&, const std::string&) override { return true; }
    void InvokedFunctionFinished(const std::string&, bool) override {}
    void OnPreparedToRelease(const std::string&) override {}
    void OnPreparedToReleaseCommunication(const std::string&) override {}
    void OnUploadFinished(const std::string& id, bool ok) override {
        log.push_back("uploaded " + id + (ok ? " ok" : " failed"));
    }
    void OnDownloadFinished(const std::string& id, bool ok) override {
        log.push_back("downloaded " + id + (ok ? " ok" : " failed"));
    }
    void OnParameterChanged(const std::string&, const std::string&) override {}
    void OnProgress(const std::string&, const std::string&, int32_t percent, bool show) override {
        progress.push_back(show ? percent : -1);
    }
    void OnErrorMessage(const std::string&, const std::string&) override {}
    std::vector<std::string> log;
    std::vector<int32_t> progress;  // -1: hidden
};

class Callback : public IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t done, int32_t total) override {
        progress.push_back({done, total});
    }
    void OnProcessFinished(const std::string& id, int32_t result) override {
        finished.push_back({id, result});
        if (onFinished) onFinished(id, result);
    }
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<std::pair<std::string, int32_t>> finished;
    std::function<void(const std::string&, int32_t)> onFinished;
};

// A context made the way the DTM makes it, with the runtime's own communication side.
struct Fixture {
    ui::Scheduler loop;
    ui::Scheduler::Install installed{loop};
    std::shared_ptr<DTMContext> ctx = std::make_shared<DTMContext>();
    std::shared_ptr<CodecModel> model = std::make_shared<CodecModel>();
    std::shared_ptr<CommObject> commObject = std::make_shared<CommObject>();
    std::shared_ptr<Frame> frame = std::make_shared<Frame>();
    std::shared_ptr<FrameEvents> events = std::make_shared<FrameEvents>();

    Fixture();
    std::shared_ptr<DeviceElement> add(std::string name, int slot, int index, int32_t mode = 3,
                                       com::Variant value = {});
    ICommunicationManager& comm() { return *ctx->Communication(); }
    CommunicationManager& manager() { return dynamic_cast<CommunicationManager&>(*ctx->Communication()); }
    IOnlineProcess& online() { return *ctx->OnlineProcess(); }
    void run() { loop.runUntilIdle(); }
    std::vector<std::string> transactions() const;  // the frame's log without connect and disconnect
};

// One open group reading (false) or writing (true) the given elements, executed once.
struct GroupRun {
    Fixture& f;
    std::shared_ptr<TransferGroup> group = std::make_shared<TransferGroup>();
    std::shared_ptr<Callback> callback = std::make_shared<Callback>();

    GroupRun(Fixture& fixture, const std::vector<std::pair<IPrivateDataElementPtr, bool>>& requests);
    int32_t result() const { return callback->finished.empty() ? -99 : callback->finished.back().second; }
    bool failed(size_t i) const { return f.comm().GetProcessRequests(group->ProcessId()).at(i)->HasFailed(); }
};

// ---------------------------------------------------------------------------------------------

namespace detail {

inline std::string hex(const std::vector<uint8_t>& data) {
    std::string s;
    char buf[3];
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

inline std::vector<uint8_t> unhex(const std::string& text) {
    std::vector<uint8_t> data;
    for (size_t i = 0; i + 1 < text.size(); i += 2) data.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return data;
}

inline constexpr const char* kHead = "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";

// The request's element and its CommunicationData, parsed the way a frame would.
struct Request {
    std::string kind, reference;
    int slot = -1, index = -1;
    std::vector<uint8_t> data;
};

inline std::optional<Request> parse(const std::string& text) {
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

}  // namespace detail

inline std::vector<uint8_t> bytes(const com::Variant& v) {
    if (v.isByteArray()) return v.asBytes();
    if (v.isEmpty()) return {};
    return {static_cast<uint8_t>(v.toLong())};
}

// ---------------------------------------------------------------------------------------------

inline bool CodecModel::BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>& request,
                                                bool isWrite, const IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<DeviceElement>(element);
    if (!e || e->slot < 0 || e->slot > 255 || e->index < 0 || e->index > 255) return false;
    request->Slot(com::Variant(int32_t(e->slot)));
    request->Index(com::Variant(int32_t(e->index)));
    if (isWrite) request->Data(com::Variant(bytes(e->TransientValue())));
    return true;
}

inline bool CodecModel::ReadTransactionResponse(const IDTMContextPtr& ctx,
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

inline void Frame::answer(std::function<void(FDT::IFdtCommunicationEvents&)> call) {
    if (silent) return;
    std::weak_ptr<FDT::IFdtCommunicationEvents> cb = callback_;
    auto deliver = [cb, call] {
        if (auto callback = cb.lock()) call(*callback);
    };
    hold ? held_.push_back(deliver) : ui::Scheduler::current().post(deliver);
}

inline void Frame::release() {
    for (auto& call : held_) ui::Scheduler::current().post(call);
    held_.clear();
}

inline bool Frame::ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string&,
                                  const std::string& invokeId, const std::string& request) {
    auto r = detail::parse(request);
    if (!callback || !r || r->kind != "ConnectRequest") return false;
    log.push_back("connect");
    ++connects;
    callback_ = callback;
    connectInvokeId_ = invokeId;
    std::string doc = std::string(detail::kHead);
    if (refuseConnect) {
        doc += "<ConnectResponse><fdt:CommunicationError reason=\"connectionRefused\"/></ConnectResponse></FDT>";
    } else {
        connected_ = true;
        doc += "<ConnectResponse communicationReference=\"7\" manufacturerId=\"" + manufacturerId + "\" deviceType=\"" +
               deviceType + "\"/></FDT>";
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnConnectResponse(invokeId, doc); });
    return true;
}

inline bool Frame::DisconnectRequest(const std::string& invokeId, const std::string& request) {
    auto r = detail::parse(request);
    if (!r || r->kind != "DisconnectRequest" || !connected_ || r->reference != "7") return false;
    log.push_back("disconnect");
    connected_ = false;
    std::string doc = std::string(detail::kHead) + "<DisconnectResponse communicationReference=\"7\"/></FDT>";
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnDisconnectResponse(invokeId, doc); });
    return true;
}

inline bool Frame::TransactionRequest(const std::string& invokeId, const std::string& request) {
    auto r = detail::parse(request);
    if (!r || !connected_ || r->reference != "7") return false;
    const bool write = r->kind == "WriteRequest";
    if (!write && r->kind != "ReadRequest") return false;
    const Address at{r->slot, r->index};
    log.push_back((write ? "write " : "read ") + std::to_string(at.first) + "/" + std::to_string(at.second) +
                  (write ? " " + detail::hex(r->data) : ""));

    const std::string element = write ? "WriteResponse" : "ReadResponse";
    const std::string data =
        "<fdt:CommunicationData slot=\"" + std::to_string(at.first) + "\" index=\"" + std::to_string(at.second) + "\"";
    std::string doc;
    bool lost = loseAtTransaction && ++transactions_ >= *loseAtTransaction;
    if (!loseAtTransaction) ++transactions_;
    if (lost) {
        doc = std::string(detail::kHead) + "<" + element + " communicationReference=\"7\">" + data +
              "/><fdt:CommunicationError reason=\"deviceLost\"/></" + element + "></FDT>";
        connected_ = false;
    } else if (auto it = answers.find(at); it != answers.end()) {
        doc = it->second;
    } else if (int& n = busy[at]; n > 0) {
        --n;
        doc = std::string(detail::kHead) + "<" + element + ">" + data +
              "/><fdt:CommunicationError errorData=\"80C200\" reason=\"dpv1Error\"/></" + element + "></FDT>";
    } else if (auto err = errors.find(at); err != errors.end()) {
        doc = std::string(detail::kHead) + "<" + element + ">" + data + "/><fdt:CommunicationError errorData=\"80" +
              detail::hex({err->second}) + "00\" reason=\"dpv1Error\"/></" + element + "></FDT>";
    } else if (write) {
        memory[at] = r->data;
        doc = std::string(detail::kHead) + "<" + element + ">" + data + "/></" + element + "></FDT>";
    } else {
        doc = std::string(detail::kHead) + "<" + element + ">" + data + " data=\"" + detail::hex(memory[at]) +
              "\"/></" + element + "></FDT>";
    }
    answer([invokeId, doc](FDT::IFdtCommunicationEvents& e) { e.OnTransactionResponse(invokeId, doc); });
    if (lost) answer([id = connectInvokeId_](FDT::IFdtCommunicationEvents& e) { e.OnAbort(id); });
    return true;
}

inline bool Frame::Abort(const std::string& invokeId) {
    log.push_back("abort");
    connected_ = false;
    answer([invokeId](FDT::IFdtCommunicationEvents& e) { e.OnAbort(invokeId); });
    return true;
}

// ---------------------------------------------------------------------------------------------

inline Fixture::Fixture() {
    ctx->Init(nullptr, model, commObject, nullptr);
    ctx->SystemTag("tag");
    ctx->DTMEvents(events);
    ctx->Communication()->FrameCommunication(frame);
}

inline std::shared_ptr<DeviceElement> Fixture::add(std::string name, int slot, int index, int32_t mode,
                                                   com::Variant value) {
    auto e = deviceElement(std::move(name), slot, index, mode);
    e->TransientValue(value);
    ctx->Parameters()->Add(e);
    return e;
}

inline GroupRun::GroupRun(Fixture& fixture, const std::vector<std::pair<IPrivateDataElementPtr, bool>>& requests)
    : f(fixture) {
    group->Init(f.ctx);
    EXPECT_EQ(group->OpenConnection(), 0);
    for (const auto& [e, write] : requests) group->AddDataExchangeRequest(e, write);
    EXPECT_EQ(group->ExecuteDataExchangeRequests(callback, -1, -1), 0);
}

inline std::vector<std::string> Fixture::transactions() const {
    std::vector<std::string> t;
    for (const auto& line : frame->log)
        if (line.rfind("read", 0) == 0 || line.rfind("write", 0) == 0) t.push_back(line);
    return t;
}

}  // namespace commstandins
