#pragma once
// The device write of a page and its read button, written once for every page.
//
// A write runs on the page's own transfer group as one one-shot transfer: the page has put the
// command value into the element, the user confirms where the page asks (Yes/No, No the
// default, only Yes goes on), the connection is opened, the write and its read-backs are queued
// and the group runs once. From the Yes on, a command is carried out or the user is told: a busy
// group or a run that does not start shows "error_at_write_status", a connection that cannot be
// opened "error_at_connect", at once or when the run ends (CommandRunEnded). While the run is
// under way the page shows the hourglass. The page closes the connection again when its run
// ends (CloseOwnConnection, DeviceWrite::Finished).
//
// A read button marks its elements for the next upload (status flag &H10) and starts one upload
// under a new process id; when none starts "cannot_start_param_upload" is shown and the marks
// stay.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace ui {
class Control;
}

namespace QDV730DTM {

class PageBase;
class clsDataElement;

// One element of a one-shot transfer: written (True) or read.
struct TransferRequest {
    std::string element;
    bool write = false;
};

enum class TransferResult { NotConfirmed, Busy, Failed, Started };

// What differs between the pages that write.
struct TransferSteps {
    std::optional<std::string> question = {};  // asked before anything is sent; none: no question
    std::function<void()> onOpen = {};         // once the connection is open, before the requests are queued
    std::function<void()> onFailure = {};      // after a failed run was closed and shown
};

// The one-shot transfer on a page's own group. Throws when context or group is missing.
TransferResult TransferOnce(const PXKRT02::IDTMContextPtr& context,
                            const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                            const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                            std::span<const TransferRequest> requests, const TransferSteps& steps = {});

// The end of a one-shot run: the group's own process closes the connection it opened, so a
// later run never finds an earlier run's requests. Other processes are passed over.
void CloseOwnConnection(const std::shared_ptr<PXKRT02::ITransferGroup>& group, const std::string& processId);

// A command run of the page is under way: the page shows the hourglass until CommandRunEnded.
void CommandRunStarted(ui::Control& page);
// The end of a page's command run (processId its own): True when its writes were carried out.
// Otherwise the user is told: "error_at_connect" when no connection was made, failureKey when a
// write got no answer, was refused or was cancelled before it went out (a page that closed has
// no context and tells nothing). The hourglass goes in any case.
bool CommandRunEnded(ui::Control& page, const PXKRT02::IDTMContextPtr& context, const std::string& processId,
                     int32_t result, const std::string& failureKey = "error_at_write_status");

// The read button: the process id of the upload, "" when none started. Throws without context.
std::string StartReadUpload(const PXKRT02::IDTMContextPtr& context, const std::vector<std::string>& elements,
                            const std::shared_ptr<PXKRT02::IPrivateProcess>& callback);
// The same for a page that reports to itself; a failed start is traced under procedure.
std::string StartReadUpload(PageBase& page, std::span<const char* const> paths, const std::string& procedure);

// A transfer group initialised with the context; throws when the runtime makes none.
std::shared_ptr<PXKRT02::ITransferGroup> NewTransferGroup(const PXKRT02::IDTMContextPtr& context);

// A page's group for its command writes, with the command value held back while it waits.
class DeviceWrite {
  public:
    using Result = TransferResult;
    using Request = TransferRequest;

    // page must implement IPrivateProcess: the runs report to it.
    explicit DeviceWrite(PageBase& page) : page_(page) {}

    // A new group on the page's context (InitControls) and its end (ExitControls).
    void Init();
    void Exit();
    const std::shared_ptr<PXKRT02::ITransferGroup>& group() const { return group_; }

    // The dictionary text of key with every "%1" replaced by p1; "" when the key has no text.
    std::string Question(const std::string& key, const std::string& p1) const;

    // Puts a command value into the element before the question. While an earlier run of the
    // group has not sent its write yet, a command that does not start puts the element's value
    // back, so the earlier run still sends what the user confirmed for it.
    void SetCommand(const std::string& path, const com::Variant& value);
    // Ends a command set with SetCommand (Run does this itself).
    void EndCommand(bool started);

    // Asks question, then sends. onOpen runs once the connection is open, before the requests
    // are queued. procedure and failureTrace name the trace line of a failed run ("" for none).
    Result Run(const std::string& question, std::span<const Request> requests, const std::string& procedure,
               const std::string& failureTrace, const std::function<void()>& onOpen = {});

    bool IsOwnProcess(const std::string& processId) const;
    // Takes the marks of SetCommand off the elements the finished run wrote; a command whose
    // write failed gets back the value it replaced.
    void ReleaseMarks(const std::string& processId);
    // The end of a run of the group: marks released and, for a command run, the user told
    // when it was not carried out (CommandRunEnded). True when a command run was carried out.
    bool Ended(const std::string& processId, int32_t result);
    // Ended, then closes the connection; False for any other process.
    bool Finished(const std::string& processId, int32_t result);

  private:
    PageBase& page_;
    std::shared_ptr<PXKRT02::ITransferGroup> group_;
    std::shared_ptr<clsDataElement> command_;
    com::Variant before_;
    // The command of the run in flight and the value it replaced, until the run finishes.
    std::shared_ptr<clsDataElement> sent_;
    com::Variant sentBefore_;
    bool commandRunning_ = false;  // the group's run in flight is a command, not a poll
    void putBack(PXKRT02::IDTMContext& context);
};

}  // namespace QDV730DTM
