#pragma once
// The frame application: it loads the DTM library through its in-process server entry points,
// creates DTM instances by ProgID, hands them their environment, communication and project
// data, receives what they report (IDtmEvents, IFrameContainer), answers their messages
// through a prompt, and runs the event loop that delivers asynchronous completions.
//
// Calls into an instance may raise com::Error (the instance lets the runtime's errors reach the
// frame); the operations below pass such errors on to their caller unchanged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/FrameCommunication.h"
#include "host/ProjectStore.h"
#include "platform/com/InProcServer.h"
#include "platform/fdt/IDtm.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/Scheduler.h"

namespace host {

inline constexpr const char* kDtmProgId = "QDV730DTM.DTMMain";

// The DTM library the frame loads, the registry folder it keeps and its projects' format.
inline constexpr std::string_view kDtmLibraryFile = "libQDV730DTM.so";
inline constexpr const char* kRegistryFolderName = "qdv730";
inline constexpr std::string_view kProjectFormatTag = "QDVBAG1";

class FrameApplication : public FDT::IDtmEvents, public FDT::IFrameContainer, public PXKRT02::IPrompt {
  public:
    struct Options {
        std::string libraryPath;  // the DTM library; "" takes libQDV730DTM.so from the library folder
        // A server linked into this program, used in place of loading libraryPath (tests that
        // look inside the DTM's objects need the one copy of its code).
        const com::ServerEntryPoints* linkedServer = nullptr;
        std::string registryFile;  // "" takes the registry's default
        std::string projectFile;
        // How long a transfer may go on the loop's clock without a step done before it counts as
        // failed: the frame's patience is per answer, not per transfer.
        int64_t answerTimeoutMs = kAnswerBoundMs;
        // The frame offers its instances the FDT interfaces alone, as another maker's frame does:
        // no prompt, so an instance tells it everything through IDtmEvents (OnErrorMessage goes
        // to the prompt's ShowError) and reports no command's end.
        bool fdtOnly = false;
    };
    // A frame event as recorded: the event name and its first argument, e.g. "OnUploadFinished inv-1 true".
    using Progress = std::function<void(const std::string& title, int32_t percent)>;

    FrameApplication(Options options, std::shared_ptr<PXKRT02::IPrompt> prompt, ui::Scheduler& loop);

    std::string typeName() const override { return "FrameApplication"; }

    // Loads and registers the library; raises com::Error 48 when it is no in-process server.
    void loadLibrary();
    // A new DTM object made by the library for the ProgID, as the registry names it.
    com::ObjectPtr createByProgId(const std::string& progId);

    ProjectStore& project() { return project_; }
    ui::Scheduler& loop() { return loop_; }

    // A new instance for a device-type document: creation, Environment, InitNew. nullptr
    // (nothing kept) when the instance refuses.
    std::shared_ptr<FDT::IDtm> newInstance(const std::string& systemTag, const std::string& deviceType);
    // An instance of the project, loaded from its bag; nullptr when the instance refuses its
    // environment. Raises when the project holds no such instance.
    std::shared_ptr<FDT::IDtm> openInstance(const std::string& systemTag);
    std::shared_ptr<FDT::IDtm> instance(const std::string& systemTag) const;
    // Writes the instance's bag into the project and saves the project file.
    void saveInstance(const std::string& systemTag);
    // While held, the instance's save requests only mark the project for saving, so that a
    // command that fails halfway writes nothing; saveRequested says whether one came.
    void holdSaves(bool hold) { holdSaves_ = hold; }
    bool saveRequested() const { return saveRequested_; }

    // Hands the instance its communication (IFdtCommunication).
    bool connect(const std::string& systemTag, const com::ObjectPtr& communication);
    // Upload or download of the whole data set; runs the loop until the instance reports the end.
    bool upload(const std::string& systemTag);
    bool download(const std::string& systemTag);
    // What the runtime reported of the last transfer's end, none when it reported nothing.
    const std::optional<PXKRT02::CommandReport>& transferReport() const { return transferReport_; }
    // Whether the instance reported the last transfer's end (else the frame stopped waiting for it).
    bool transferFinished() const { return transferFinished_.has_value(); }
    // The two release sequences: communication (waiting for the instance's report), then the
    // instance, which is dropped.
    bool releaseCommunication(const std::string& systemTag);
    bool release(const std::string& systemTag);

    void setProgress(Progress p) { progress_ = std::move(p); }
    // The events of the frame's current command: each operation above (creating, opening,
    // connecting, a transfer, a release) begins a new record, so none grows over an instance's life.
    const std::vector<std::string>& events() const { return events_; }
    size_t count(const std::string& event) const;

    // IDtmEvents
    void OnFunctionChanged(const std::string& systemTag) override;
    bool RequestOpenGUI(const std::string& systemTag, const std::string& functionCall) override;
    void InvokedFunctionFinished(const std::string& invokeId, bool success) override;
    void OnPreparedToRelease(const std::string& systemTag) override;
    void OnPreparedToReleaseCommunication(const std::string& systemTag) override;
    void OnUploadFinished(const std::string& invokeId, bool success) override;
    void OnDownloadFinished(const std::string& invokeId, bool success) override;
    void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) override;
    void OnProgress(const std::string& systemTag, const std::string& title, int32_t percent, bool show) override;
    void OnErrorMessage(const std::string& systemTag, const std::string& message) override;
    // IFrameContainer: saves the instance with the project.
    bool SaveRequest(const std::string& systemTag) override;
    // IPrompt: the frame's prompt answers. The end of the frame's own transfer is the frame's
    // (transferReport); every other report goes on to the prompt.
    void ShowError(const std::string& text) override { prompt_->ShowError(text); }
    void ShowText(const PXKRT02::UserText& text) override { prompt_->ShowText(text); }
    void ShowTexts(std::vector<PXKRT02::UserText> texts) override { prompt_->ShowTexts(std::move(texts)); }
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override {
        return prompt_->MsgBox(text, style, title);
    }
    void ReportCommand(const PXKRT02::CommandReport& report) override;

  private:
    struct Instance {
        std::string progId;
        com::ObjectPtr dtm;
    };
    class FdtFace;
    com::ObjectPtr dtmObject(const std::string& systemTag) const;
    std::shared_ptr<FrameApplication> self();
    // The frame object an instance is given: this frame, or its face of FDT interfaces alone.
    com::ObjectPtr frameObject();
    bool transfer(const std::string& systemTag, bool upload);
    void beginCommand() { events_.clear(); }
    void log(std::string event) { events_.push_back(std::move(event)); }

    Options options_;
    std::shared_ptr<PXKRT02::IPrompt> prompt_;
    ui::Scheduler& loop_;
    ProjectStore project_;
    std::shared_ptr<com::LoadedServer> server_;
    std::map<std::string, Instance> instances_;
    // Instances hold their frame object weakly: the frame keeps its face.
    std::shared_ptr<FdtFace> fdtFace_;
    // The transfer under way: its invoke id, whether the instance reported it finished (and how),
    // and what the runtime said of its end.
    std::string transferInvokeId_;
    std::optional<bool> transferFinished_;
    std::optional<PXKRT02::CommandReport> transferReport_;
    std::vector<std::string> events_;
    Progress progress_;
    int nextInvokeId_ = 1;
    uint64_t progressReports_ = 0;  // every OnProgress, shown or not: a transfer moving on
    bool holdSaves_ = false;
    bool saveRequested_ = false;
};

}  // namespace host
