/*
 * Hosts DTM instances: it loads the DTM library on first need, creates or reopens instances by
 * ProgID, keeps them by system tag and forwards their FDT callbacks and prompt requests. Each
 * command clears the event log first, so count and the release wait see only the current command's
 * events. Transfers and releases drive the scheduler until the matching callback arrives or the
 * wait runs out; the pending transfer is known by its invoke id, which both finish callbacks and
 * ReportCommand compare against. With fdtOnly, instances get FdtFace in place of the frame, so
 * they never see its IPrompt side.
 */
#include "host/FrameApplication.h"

#include <cstdlib>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/com/Registry.h"
#include "platform/fdt/IDtmOnlineParameter.h"
#include "platform/os/LibraryFolder.h"

namespace host {

namespace {

constexpr const char* kSource = "FrameApplication";

}  // namespace

// The frame as another maker's frame offers itself: the FDT interfaces of a frame, each handed on
// to the frame, and nothing else.
class FrameApplication::FdtFace : public FDT::IDtmEvents, public FDT::IFrameContainer {
  public:
    // frameObject makes one face and hands the same one to every instance.
    explicit FdtFace(FrameApplication& frame) : frame_(frame) {}
    std::string typeName() const override { return "FrameApplication"; }

    void OnFunctionChanged(const std::string& systemTag) override { frame_.OnFunctionChanged(systemTag); }
    bool RequestOpenGUI(const std::string& systemTag, const std::string& functionCall) override {
        return frame_.RequestOpenGUI(systemTag, functionCall);
    }
    void InvokedFunctionFinished(const std::string& invokeId, bool success) override {
        frame_.InvokedFunctionFinished(invokeId, success);
    }
    void OnPreparedToRelease(const std::string& systemTag) override { frame_.OnPreparedToRelease(systemTag); }
    void OnPreparedToReleaseCommunication(const std::string& systemTag) override {
        frame_.OnPreparedToReleaseCommunication(systemTag);
    }
    void OnUploadFinished(const std::string& invokeId, bool success) override {
        frame_.OnUploadFinished(invokeId, success);
    }
    void OnDownloadFinished(const std::string& invokeId, bool success) override {
        frame_.OnDownloadFinished(invokeId, success);
    }
    void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) override {
        frame_.OnParameterChanged(systemTag, parameterPath);
    }
    void OnProgress(const std::string& systemTag, const std::string& title, int32_t percent, bool show) override {
        frame_.OnProgress(systemTag, title, percent, show);
    }
    void OnErrorMessage(const std::string& systemTag, const std::string& message) override {
        frame_.OnErrorMessage(systemTag, message);
    }
    bool SaveRequest(const std::string& systemTag) override { return frame_.SaveRequest(systemTag); }

  private:
    FrameApplication& frame_;
};

FrameApplication::FrameApplication(Options options, std::shared_ptr<PXKRT02::IPrompt> prompt, ui::Scheduler& loop)
    : options_(std::move(options)), prompt_(std::move(prompt)), loop_(loop), project_(options_.projectFile) {
    // A null prompt is refused at once, since the forwarding methods below call it without a
    // check.
    if (!prompt_) throw com::Error(com::err::InvalidProcedureCall, kSource, "A frame needs a prompt");
    // What the platform keeps for this frame is named after it.
    com::setRegistryFolderName(kRegistryFolderName);
    com::PropertyBag::setFormatTag(kProjectFormatTag);
    os::setLibraryFileName(std::string(kDtmLibraryFile));
}

std::shared_ptr<FrameApplication> FrameApplication::self() { return com::self<FrameApplication>(this); }

com::ObjectPtr FrameApplication::frameObject() {
    if (!options_.fdtOnly) return self();
    if (!fdtFace_) fdtFace_ = std::make_shared<FdtFace>(*this);
    return fdtFace_;
}

void FrameApplication::loadLibrary() {
    std::string path = options_.libraryPath;
    if (path.empty()) path = os::libraryFolder() + "/" + std::string(kDtmLibraryFile);
    // The library registers itself into the frame's registry file.
    if (!options_.registryFile.empty()) setenv("QDV_REGISTRY", options_.registryFile.c_str(), 1);
    // setenv comes before loading, so the library sees QDV_REGISTRY when it registers; a linked
    // server still receives path.
    server_ = options_.linkedServer ? std::make_shared<com::LoadedServer>(path, *options_.linkedServer)
                                    : com::loadServer(path);
    if (!server_->registerServer())
        throw com::Error(com::err::DllLoadError, kSource, "The library " + path + " cannot be registered");
}

com::ObjectPtr FrameApplication::createByProgId(const std::string& progId) {
    // The library is loaded on the first creation, so a frame that never creates an instance never
    // loads it.
    if (!server_) loadLibrary();
    const std::string classId = com::classIdFromProgId(progId, options_.registryFile);
    if (classId.empty())
        throw com::Error(com::err::ClassNotRegistered, kSource, "The class " + progId + " is not registered");
    return server_->create(classId);
}

std::shared_ptr<FDT::IDtm> FrameApplication::newInstance(const std::string& systemTag, const std::string& deviceType) {
    beginCommand();
    auto dtm = com::query<FDT::IDtm>(createByProgId(kDtmProgId));
    if (!dtm)
        throw com::Error(com::err::NotSupported, kSource,
                         "The object made for " + std::string(kDtmProgId) + " is no DTM");
    // Environment comes first; when it refuses, InitNew is not called, and on either refusal
    // nothing is kept. A tag already open is replaced.
    if (!dtm->Environment(systemTag, frameObject()) || !dtm->InitNew(deviceType)) return nullptr;
    instances_[systemTag] = {kDtmProgId, dtm};
    return dtm;
}

std::shared_ptr<FDT::IDtm> FrameApplication::openInstance(const std::string& systemTag) {
    // An instance already open is returned as it is: events are not cleared and the bag is not
    // read again.
    if (instances_.count(systemTag)) return instance(systemTag);
    beginCommand();
    auto bag = std::make_shared<com::PropertyBag>(project_.bag(systemTag));
    const std::string progId = project_.progId(systemTag);
    // The project names the class; only the DTM's own class is made from it.
    if (progId != kDtmProgId)
        throw com::Error(com::err::BadFileFormat, kSource, "The project names an unknown class " + progId);
    auto dtm = com::query<FDT::IDtm>(createByProgId(progId));
    if (!dtm) throw com::Error(com::err::NotSupported, kSource, "The object made for " + progId + " is no DTM");
    if (!dtm->Environment(systemTag, frameObject())) return nullptr;
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    // Only format errors get the project file's name put in front, keeping their number and
    // source; any other error passes unchanged, and in both cases the instance is not kept.
    try {
        com::invoke(dtm, "ReadProperties", args);
    } catch (const com::Error& e) {
        // What is damaged inside the project is said after the file it is in.
        if (e.number() != com::err::BadFileFormat) throw;
        throw com::Error(e.number(), e.source(), options_.projectFile + ": " + e.description());
    }
    // Stored only after ReadProperties succeeded, so a failed open leaves no half-loaded instance.
    instances_[systemTag] = {progId, dtm};
    return dtm;
}

std::shared_ptr<FDT::IDtm> FrameApplication::instance(const std::string& systemTag) const {
    return com::query<FDT::IDtm>(dtmObject(systemTag));
}

com::ObjectPtr FrameApplication::dtmObject(const std::string& systemTag) const {
    auto it = instances_.find(systemTag);
    if (it == instances_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource, "No open instance " + systemTag);
    return it->second.dtm;
}

void FrameApplication::saveInstance(const std::string& systemTag) {
    auto it = instances_.find(systemTag);
    if (it == instances_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource, "No open instance " + systemTag);
    // put stores the instance's saved form under its ProgID and tag, then save writes the project
    // file.
    project_.put(it->second.progId, systemTag, savedForm(it->second.dtm)->save());
    project_.save();
}

bool FrameApplication::connect(const std::string& systemTag, const com::ObjectPtr& communication) {
    beginCommand();
    return instance(systemTag)->SetCommunication(communication);
}

bool FrameApplication::transfer(const std::string& systemTag, bool up) {
    // The online interface is checked before beginCommand, so a DTM without it gives false and the
    // previous command's events stay.
    auto online = com::query<FDT::IDtmOnlineParameter>(dtmObject(systemTag));
    if (!online) return false;
    beginCommand();
    // The counter gives each transfer a new id, e.g. "TAG1/upload/3" for the frame's third, so a
    // late finish from an earlier transfer does not match.
    const std::string invokeId = systemTag + (up ? "/upload/" : "/download/") + std::to_string(nextInvokeId_++);
    transferInvokeId_ = invokeId;
    // Reset before the request so values left by a previous transfer cannot be read as this one's.
    transferFinished_.reset();
    transferReport_.reset();
    const bool started = up ? online->UploadRequest(invokeId, "") : online->DownloadRequest(invokeId, "");
    if (!started) return false;
    // has_value, not the flag: a finish reporting failure also ends the wait.
    auto finished = [&] { return transferFinished_.has_value(); };
    // Each wait lasts answerTimeoutMs; when one ends without the finish, any OnProgress since the
    // last wait starts another. With 5000 ms and progress every 2 s the transfer runs on; 5 s of
    // silence cancels it, and runUntilIdle gives pending callbacks a chance to arrive before false
    // is returned.
    for (uint64_t heard = progressReports_; !loop_.runUntil(finished, options_.answerTimeoutMs);
         heard = progressReports_) {
        if (progressReports_ != heard) continue;
        online->CancelAction(invokeId);
        loop_.runUntilIdle();
        return false;
    }
    // The instance's own success flag becomes the result.
    return *transferFinished_;
}

bool FrameApplication::upload(const std::string& systemTag) { return transfer(systemTag, true); }

bool FrameApplication::download(const std::string& systemTag) { return transfer(systemTag, false); }

bool FrameApplication::releaseCommunication(const std::string& systemTag) {
    auto dtm = instance(systemTag);
    beginCommand();
    if (!dtm->PrepareToReleaseCommunication()) return false;
    // Without active communication the report comes at once, else when the disconnect ends.
    loop_.runUntil([&] { return count("OnPreparedToReleaseCommunication " + systemTag) > 0; },
                   options_.answerTimeoutMs);
    // The log was cleared by beginCommand, so only this command's report ends the wait; the wait's
    // result is not checked, and ReleaseCommunication is asked even after a timeout.
    return dtm->ReleaseCommunication();
}

bool FrameApplication::release(const std::string& systemTag) {
    auto dtm = instance(systemTag);
    beginCommand();
    if (!dtm->PrepareToRelease()) return false;
    // runUntilIdle delivers pending callbacks while the instance is still listed; erasing then
    // drops the frame's reference to it.
    loop_.runUntilIdle();
    instances_.erase(systemTag);
    return true;
}

size_t FrameApplication::count(const std::string& event) const {
    size_t n = 0;
    // Whole log lines must match exactly, e.g. "OnPreparedToReleaseCommunication TAG1".
    for (const auto& e : events_) n += e == event;
    return n;
}

void FrameApplication::OnFunctionChanged(const std::string& systemTag) { log("OnFunctionChanged " + systemTag); }

bool FrameApplication::RequestOpenGUI(const std::string& systemTag, const std::string& functionCall) {
    log("RequestOpenGUI " + systemTag);
    // Accepts every request; only the log records it.
    return true;
}

void FrameApplication::InvokedFunctionFinished(const std::string& invokeId, bool success) {
    log("InvokedFunctionFinished " + invokeId + (success ? " true" : " false"));
}

void FrameApplication::OnPreparedToRelease(const std::string& systemTag) { log("OnPreparedToRelease " + systemTag); }

void FrameApplication::OnPreparedToReleaseCommunication(const std::string& systemTag) {
    log("OnPreparedToReleaseCommunication " + systemTag);
}

void FrameApplication::OnUploadFinished(const std::string& invokeId, bool success) {
    log("OnUploadFinished " + invokeId + (success ? " true" : " false"));
    // Finishes carrying other invoke ids are only logged.
    if (invokeId == transferInvokeId_) transferFinished_ = success;
}

void FrameApplication::OnDownloadFinished(const std::string& invokeId, bool success) {
    log("OnDownloadFinished " + invokeId + (success ? " true" : " false"));
    if (invokeId == transferInvokeId_) transferFinished_ = success;
}

void FrameApplication::OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) {
    log("OnParameterChanged " + systemTag);
}

void FrameApplication::OnProgress(const std::string& systemTag, const std::string& title, int32_t percent, bool show) {
    // Every report counts, hidden ones too, since the count is what keeps a transfer's wait going;
    // none are logged.
    ++progressReports_;
    if (show && progress_) progress_(title, percent);
}

void FrameApplication::OnErrorMessage(const std::string& systemTag, const std::string& message) {
    prompt_->ShowError(message);
}

void FrameApplication::ReportCommand(const PXKRT02::CommandReport& report) {
    // The empty-id check keeps reports without an id from matching before any transfer has set
    // transferInvokeId_.
    if (!report.id.empty() && report.id == transferInvokeId_)
        transferReport_ = report;
    else
        prompt_->ReportCommand(report);
}

bool FrameApplication::SaveRequest(const std::string& systemTag) {
    log("SaveRequest " + systemTag);
    // While held, nothing is written and the request is answered as done.
    if (holdSaves_) {
        saveRequested_ = true;
        return true;
    }
    // A failed save goes to the prompt and returns false instead of throwing into the instance; an
    // error without a description shows what().
    try {
        saveInstance(systemTag);
        return true;
    } catch (const com::Error& e) {
        prompt_->ShowError(e.description().empty() ? e.what() : e.description());
        return false;
    }
}

}  // namespace host
