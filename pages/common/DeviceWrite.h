#pragma once
// The device write of a service page and its read button.
//
// A write runs on the page's own transfer group as one confirmed, one-shot transfer: the page
// has set the command value into the element, the user confirms (Yes/No, No the default), a
// busy group ends the action silently, the connection is opened, the write and its read-back
// are queued only when it opened, the group runs once in any case, and a run that fails closes
// the connection and tells the user. The page closes the connection again when its run ends.
//
// A read button marks its elements for the next upload and starts one upload under a new
// process id; when none starts the user is told and the marks stay.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class PageBase;
class clsDataElement;

class DeviceWrite {
  public:
    enum class Result { NotConfirmed, Busy, Failed, Started };
    struct Request {
        const char* path;
        bool write;
    };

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
    void SetCommand(const char* path, const com::Variant& value);
    // Ends a command set with SetCommand (Run does this itself).
    void EndCommand(bool started);

    // Asks question, then sends. onOpen runs once the connection is open, before the requests
    // are queued. procedure and failureTrace name the trace line of a failed run ("" for none).
    Result Run(const std::string& question, std::span<const Request> requests, const std::string& procedure,
               const std::string& failureTrace, const std::function<void()>& onOpen = {});

    bool IsOwnProcess(const std::string& processId) const;
    // Takes the marks of SetCommand off the elements the finished run wrote.
    void ReleaseMarks(const std::string& processId);
    // Closes the connection after a finished run of the group (marks released); False for any
    // other process.
    bool Finished(const std::string& processId);

  private:
    Result Send(const std::string& question, std::span<const Request> requests, const std::string& procedure,
                const std::string& failureTrace, const std::function<void()>& onOpen);

    PageBase& page_;
    std::shared_ptr<PXKRT02::ITransferGroup> group_;
    std::shared_ptr<clsDataElement> command_;
    com::Variant before_;
};

// The read button: returns the process id of the upload, "" when none started.
std::string StartReadUpload(PageBase& page, std::span<const char* const> paths, const std::string& procedure);

}  // namespace QDV730DTM
