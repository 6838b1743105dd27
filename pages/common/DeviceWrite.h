#pragma once
// The device write of a page and its read button, written once for every page.
//
// A write is sent on the page's own transfer group as one one-shot transfer (TransferOnce,
// core/TransferOnce.h): the page has put the command value into the element, the user confirms
// where the page asks, the connection is opened, the write and its read-backs are queued and the
// group runs once. The page closes the connection again when its command ends
// (DeviceWrite::Finished). What became of the command is reported to the frame by its run
// (PXKRT02::CommandRun); a page that closes while its command is under way drops it, reported
// Closed. The values the command sets and the writes it waits for are held in the instance's
// PendingWrites (datamodel/PendingWrites.h) from the value set to the command's end, and released
// with it.
//
// A value typed into a field of the page is the command value of the page's button that writes
// it: held from the typing, sent when a command writes it, given back when that command does not
// go out or the page closes with the value unsent. A value only the project holds (a DTM item,
// which no write carries) is an edit of the project and stays. A button sends what the user meant
// or nothing: while a field whose value its command carries holds a text the field did not take,
// the click is refused before anything is asked or sent (RefuseTyped).
//
// A read button marks its elements for the next upload (status flag &H10) and starts one upload
// under a new process id; when none starts "cannot_start_param_upload" is shown and the marks
// stay. The upload's end is reported (carried out when every read was answered) before the page
// gets it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/TransferOnce.h"
#include "datamodel/PendingWrites.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class PageBase;
class clsDataElement;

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

    // The commands report to the page (its IPrivateProcess).
    explicit DeviceWrite(PageBase& page) : page_(page) {}

    // A new group on the page's context (InitControls) and its end (ExitControls), which lets go
    // of a command under way and gives back the values typed and not sent.
    void Init();
    void Exit();
    const std::shared_ptr<PXKRT02::ITransferGroup>& group() const { return group_; }

    // The dictionary text of key with every "%1" replaced by p1; "" when the key has no text.
    std::string Question(const std::string& key, const std::string& p1) const;

    // Puts a command value into the element before the question. A command that does not go
    // out (answered No, not started, refused, lost) gives the value it replaced back, so no value
    // that never went out stays in the data set.
    void SetCommand(const std::string& path, const com::Variant& value);
    // A value typed into e's field on the page: held as the command value of the Send that
    // writes e (or its record), marked until then. False for an element no write carries, whose
    // value the caller keeps as an edit.
    bool Typed(const std::shared_ptr<clsDataElement>& e, const com::Variant& value);
    // The element the next Send writes back as the page last read it (a live value, no command
    // value): a read answered before its write goes out may still change it.
    void WriteBackAsRead(const std::string& path);

    // A command that would carry the value of a field of the page holding a text it did not take
    // is refused before anything is asked or sent: the box (exclamation) shows text, by default
    // "input_not_taken" with the field's label, and the frame hears that the page does not take
    // what was entered; a command value set for it is given back. True when refused.
    bool RefuseTyped(std::span<const Request> requests, const std::string& procedure,
                     const std::optional<std::string>& text = std::nullopt);

    // Refused as RefuseTyped says, else asks question (none: asks nothing), then sends. The values
    // typed for what requests write go with this command. Every element a write of requests
    // carries, each member of a record, is marked as a command in progress from here until its
    // write is answered, so a read answered meanwhile changes its device value, not its value; the
    // write's bytes are built from what the elements hold as the command starts and held with it,
    // so nothing set into them afterwards changes what goes out. onOpen runs once the connection
    // is open, before the requests are queued; onBusy, where given, tells of a group still busy
    // instead of the usual box. procedure and failureTrace name the trace line of a command that
    // could not start ("" for none).
    Result Send(const std::optional<std::string>& question, std::span<const Request> requests,
                const std::string& procedure, const std::string& failureTrace, const std::function<void()>& onOpen = {},
                const std::function<void()>& onBusy = {});
    // The command value put into the first request's element, confirmed by the reset question
    // ("acknowledge_reset" with the value's text), and sent with the requests.
    Result ConfirmedCommand(const com::Variant& value, std::span<const Request> requests, const std::string& procedure,
                            const std::string& failureTrace);
    // The physical block's command value (factory reset, warm start, address reset) confirmed and
    // written, and the diagnosis it changes read back.
    Result FactoryReset(const com::Variant& value, const std::string& procedure);
    // The converter's command (instrument or totalizer reset, error acknowledgement) confirmed and
    // written, and the converter status it changes read back.
    Result ConverterCommand(int16_t value, const std::string& procedure, const std::string& failureTrace);

    bool IsOwnProcess(const std::string& processId) const;
    // The end of a process of the group: a command's writes released (a value the device did not
    // take gives back the value it replaced) and the user told when it was not carried out
    // (CommandRunEnded). True when a command was carried out.
    bool Ended(const std::string& processId, int32_t result);
    // Ended, then closes the connection; False for any other process.
    bool Finished(const std::string& processId, int32_t result);

  private:
    using Elements = std::vector<std::shared_ptr<clsDataElement>>;
    // A command under way: its report to the frame and the writes it holds, ended together.
    struct RunningCommand {
        PXKRT02::CommandRun report;
        PendingWrites::Batch writes;
    };
    PageBase& page_;
    std::shared_ptr<PXKRT02::ITransferGroup> group_;
    std::vector<std::string> live_;          // written back as read by the next Send
    PendingWrites::Batch typed_;             // typed values, until a Send writes them or the page closes
    PendingWrites::Batch next_;              // what the next Send sends, from its first value set
    std::optional<RunningCommand> running_;  // the group's process under way is a command, not a poll
    PendingWrites::Batch& batch(PendingWrites::Batch& b);
    // The elements of requests written with what the page set: all written but the live ones.
    Elements commandWrites(PXKRT02::IDTMContext& context, std::span<const Request> requests) const;
    bool refuseTyped(const Elements& writes, const std::string& procedure, const std::optional<std::string>& text);
    // Every exit of a command that did not go out (refused, declined, not started): what it set goes.
    Result notSent(Result result);
};

}  // namespace QDV730DTM
