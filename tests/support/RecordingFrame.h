#pragma once
// A frame object for tests of a DTM instance: it records what the instance reports
// (IDtmEvents), answers save requests (IFrameContainer) and message boxes (IPrompt) from a
// script, answering with the default button when the script is empty.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "tests/support/ScriptedPrompt.h"

namespace testsupport {

class RecordingFrame : public FDT::IDtmEvents, public FDT::IFrameContainer, public ScriptedPrompt {
  public:
    std::string typeName() const override { return "RecordingFrame"; }

    void OnFunctionChanged(const std::string& tag) override { log("OnFunctionChanged " + tag); }
    bool RequestOpenGUI(const std::string& tag, const std::string& functionCall) override {
        log("RequestOpenGUI " + tag);
        openRequests.push_back(functionCall);
        if (onRequestOpenGUI) onRequestOpenGUI();
        return true;
    }
    void InvokedFunctionFinished(const std::string& invokeId, bool success) override {
        log("InvokedFunctionFinished " + invokeId + (success ? " true" : " false"));
    }
    void OnPreparedToRelease(const std::string& tag) override { log("OnPreparedToRelease " + tag); }
    void OnPreparedToReleaseCommunication(const std::string& tag) override {
        log("OnPreparedToReleaseCommunication " + tag);
    }
    void OnUploadFinished(const std::string& invokeId, bool success) override {
        log("OnUploadFinished " + invokeId + (success ? " true" : " false"));
    }
    void OnDownloadFinished(const std::string& invokeId, bool success) override {
        log("OnDownloadFinished " + invokeId + (success ? " true" : " false"));
    }
    void OnParameterChanged(const std::string& tag, const std::string& path) override {}
    void OnProgress(const std::string&, const std::string&, int32_t, bool) override {}
    void OnErrorMessage(const std::string& tag, const std::string& message) override { errors.push_back(message); }

    bool SaveRequest(const std::string& tag) override {
        log("SaveRequest " + tag);
        return true;
    }

    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : events) n += e == entry;
        return n;
    }

    std::vector<std::string> events;
    std::vector<std::string> openRequests;
    std::function<void()> onRequestOpenGUI;

  private:
    void log(std::string e) { events.push_back(std::move(e)); }
};

}  // namespace testsupport
