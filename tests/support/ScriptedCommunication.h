#pragma once
// A communication manager whose state and answers the test sets: it logs what it is asked.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace testsupport {

class ScriptedCommunication : public PXKRT02::ICommunicationManager {
  public:
    com::ObjectPtr FrameCommunication() const override { return frame; }
    void FrameCommunication(const com::ObjectPtr& value) override { frame = value; }
    bool IsActive() const override { return active; }
    bool IsConnected() const override { return connected; }
    bool Terminate() override {
        note("Terminate");
        if (terminates) active = false;
        return terminates;
    }
    bool StartDisconnect(const std::string& processId, const std::shared_ptr<PXKRT02::IPrivateProcess>& cb) override {
        note("StartDisconnect");
        disconnectId = processId;
        callback = cb;
        return disconnects;
    }
    bool NeedsRelease() const override { return frame != nullptr; }
    void Release() override { note("Release"); }
    int32_t FirstOption() const override { return first; }
    void FirstOption(int32_t v) override { first = v; }
    int32_t SecondOption() const override { return second; }
    void SecondOption(int32_t v) override { second = v; }
    void OnAbort(const std::string& id) override { note("OnAbort " + id); }
    void OnConnectResponse(const std::string& id, const std::string&) override { note("Connect " + id); }
    void OnDisconnectResponse(const std::string& id, const std::string&) override { note("Disconnect " + id); }
    void OnTransactionResponse(const std::string& id, const std::string&) override { note("Transaction " + id); }
    bool HoldWriteData(const std::shared_ptr<PXKRT02::IDataExchangeRequest>&) override { return false; }
    std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>> GetProcessRequests(const std::string&) const override {
        return {};
    }
    PXKRT02::SentTransactions GetProcessTransactions(const std::string&) const override { return {}; }

    com::ObjectPtr frame;
    bool active = false, connected = false, terminates = true, disconnects = true;
    int32_t first = 0, second = 0;
    std::string disconnectId;
    // Weak, as the runtime holds it only until it reports: the callback is the DTM, which owns us.
    std::weak_ptr<PXKRT02::IPrivateProcess> callback;
    std::vector<std::string> calls;
    std::vector<std::string>* shared = nullptr;  // a second log that others write into too

  private:
    void note(std::string entry) {
        if (shared) shared->push_back(entry);
        calls.push_back(std::move(entry));
    }
};

}  // namespace testsupport
