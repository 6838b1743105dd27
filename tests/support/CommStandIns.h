#pragma once
// Stand-ins for the communication tests: a device behind a frame communication that answers
// on the scheduler (with faults to order), elements with a device address, a data model with a
// small byte codec, and logs of what the frame and the process callbacks were told.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fdt/IConnectedDevice.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFdtCommunication.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/runtime/CommObject.h"
#include "platform/runtime/CommunicationManager.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransaction.h"
#include "platform/runtime/TransferGroup.h"
#include "platform/ui/Scheduler.h"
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
    RequestBuilt BuildTransactionRequest(const IDTMContextPtr&, const std::shared_ptr<ITransaction>& request,
                                         bool isWrite, const IPrivateDataElementPtr& element) override;
    AnswerTaken ReadTransactionResponse(const IDTMContextPtr& ctx, const std::shared_ptr<ITransaction>& response,
                                        bool isWrite, const IPrivateDataElementPtr& element,
                                        const IDataExchangeRequest*) override;
    std::vector<DownloadPlace> DownloadPlaces(const IDTMContextPtr& ctx,
                                              std::span<const IPrivateDataElementPtr> elements) const override {
        asked.emplace_back();
        for (const auto& e : elements) asked.back().push_back(e->Name());
        std::vector<DownloadPlace> out = DownloadPlacesBySelection(ctx, elements);
        for (size_t i = 0; i < elements.size(); ++i)
            if (const auto place = places.find(elements[i]->Name()); place != places.end()) out[i] = place->second;
        return out;
    }
    int busyRetries = 0;
    std::map<std::string, DownloadPlace> places;          // by element name; the rest as selected
    mutable std::vector<std::vector<std::string>> asked;  // the names of each call of DownloadPlaces
    bool throwOnRead = false;
    // Data a read answers that the model takes as the device having no value, and as a value the
    // element cannot hold; a write of an element that holds no value is withheld.
    std::vector<uint8_t> noValue{0x7F, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> unfit{0xEE};
};

// The frame's communication to a scripted device. Every answer is posted to the current loop.
class Frame : public FDT::IFdtCommunication, public FDT::IConnectedDevice {
  public:
    std::string typeName() const override { return "Frame"; }
    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override;
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override;
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override;
    bool Abort(const std::string& invokeId) override;
    std::string GetSupportedProtocols() override { return ""; }
    std::optional<int> DeviceBusAddress() override { return std::nullopt; }
    std::optional<FDT::ConnectedIdentity> ConnectedDevice(const std::string& reference) override;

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
    // The frame ends the connection on its own and says so as FDT frames do, by its reference
    // (written as given: FDT frames write a GUID in either case, with or without braces).
    void abortConnection();
    void abortConnection(const std::string& writtenReference);
    // The communication reference of the frame's connection.
    std::string reference = "00000000-0000-4000-8000-000000000007";
    std::string manufacturerId = "42", deviceType = "FLOW7   ";

    std::vector<std::string> requests;  // every request document as it came
    std::vector<std::string> log;       // "connect", "read 0/17", "write 0/34 0999", "disconnect", "abort"
    int connects = 0;

  private:
    void answer(std::function<void(FDT::IFdtCommunicationEvents&)> call);
    std::weak_ptr<FDT::IFdtCommunicationEvents> callback_;  // the frame does not keep the DTM's side alive
    std::vector<std::function<void()>> held_;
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
    void OnErrorMessage(const std::string&, const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> log;
    std::vector<std::string> errors;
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

std::vector<uint8_t> bytes(const com::Variant& v);

// One open group reading (false) or writing (true) the given elements, executed once.
struct GroupRun {
    Fixture& f;
    std::shared_ptr<TransferGroup> group = std::make_shared<TransferGroup>();
    std::shared_ptr<Callback> callback = std::make_shared<Callback>();

    GroupRun(Fixture& fixture, const std::vector<std::pair<IPrivateDataElementPtr, bool>>& requests);
    int32_t result() const { return callback->finished.empty() ? -99 : callback->finished.back().second; }
    bool failed(size_t i) const { return f.comm().GetProcessRequests(group->ProcessId()).at(i)->HasFailed(); }
};

}  // namespace commstandins
