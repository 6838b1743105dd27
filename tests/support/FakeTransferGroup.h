#pragma once
// A transfer group that logs what is asked of it and answers from a script. The log reads
// "init", "open", "read NAME" / "write NAME", "execute REPEAT KEEP" (" cb" with a callback),
// "close", "exit"; a test may share one log between the group and its own events.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransferGroup.h"

namespace testsupport {

class FakeTransferGroup : public PXKRT02::ITransferGroup {
  public:
    FakeTransferGroup() : log_(ownLog_) {}
    explicit FakeTransferGroup(std::vector<std::string>& log) : log_(log) {}

    void Init(const PXKRT02::IDTMContextPtr&) override { log_.push_back("init"); }
    int32_t IsBusy() const override { return busy; }
    int32_t OpenConnection() override {
        log_.push_back("open");
        return openResult;
    }
    int32_t AddDataExchangeRequest(const PXKRT02::IPrivateDataElementPtr& element, bool isWrite) override {
        log_.push_back((isWrite ? "write " : "read ") + element->Name());
        return 0;
    }
    int32_t ExecuteDataExchangeRequests(const std::shared_ptr<PXKRT02::IPrivateProcess>& callback, int32_t repeat,
                                        int32_t keep) override {
        log_.push_back("execute " + std::to_string(repeat) + " " + std::to_string(keep) + (callback ? " cb" : ""));
        const int32_t r = results.empty() ? 0 : results.front();
        if (!results.empty()) results.pop_front();
        if (r == 0) started.push_back(callback);
        return r;
    }
    // Ends the oldest run still under way with result, on the callback it was started with.
    void finishRun(int32_t result) {
        if (started.empty()) return;
        auto callback = started.front().lock();
        started.pop_front();
        if (callback) callback->OnProcessFinished(processId, result);
    }
    int32_t CloseConnection() override {
        log_.push_back("close");
        return 0;
    }
    void Exit() override { log_.push_back("exit"); }
    bool IsOwnProcess(const std::string& id) const override { return ownsProcess && id == processId; }
    std::string ProcessId() const override { return processId; }

    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    int32_t busy = 0;
    int32_t openResult = 0;
    std::deque<int32_t> results;                                  // of the runs in turn; 0 once used up
    std::deque<std::weak_ptr<PXKRT02::IPrivateProcess>> started;  // the callbacks of runs under way
    std::string processId = "fake";
    bool ownsProcess = true;

  private:
    std::vector<std::string> ownLog_;
    std::vector<std::string>& log_;
};

}  // namespace testsupport
