#pragma once
// An online process that starts nothing: it logs the frame's requests (when given a log), answers
// them as told and reports the busy state it is given.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/IOnlineProcess.h"

namespace testsupport {

class RecordingOnlineProcess : public PXKRT02::IOnlineProcess {
  public:
    RecordingOnlineProcess() = default;
    explicit RecordingOnlineProcess(std::vector<std::string>& log) : log_(&log) {}

    bool Upload(const std::string& id, const std::string& path) override { return take("Upload " + id + " " + path); }
    bool Download(const std::string& id, const std::string& path) override {
        return take("Download " + id + " " + path);
    }
    bool Cancel(const std::string& id) override { return take("Cancel " + id); }
    int32_t IsBusy() const override { return busy; }
    bool StartUpload(const std::string&, const std::string&, int32_t, int32_t, int32_t, int32_t,
                     const std::shared_ptr<PXKRT02::IPrivateProcess>&) override {
        return false;
    }
    bool StartParameterWrite(const std::string&, const std::string&,
                             const std::shared_ptr<PXKRT02::IPrivateProcess>&) override {
        return false;
    }
    void CancelProcess(const std::string&) override {}

    bool answer = true;
    int32_t busy = 0;

  private:
    bool take(std::string entry) {
        if (log_) log_->push_back(std::move(entry));
        return answer;
    }
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace testsupport
