#pragma once
// A user's command on a transfer group, run once, and what the frame is told of it.
//
// TransferOnce asks where the caller has a question (Yes/No, No the default, only Yes goes on),
// opens the group's connection, queues the requests and runs the group once. From the Yes on, a
// command that does not go out is told to the user, never dropped: a busy group or a run that
// does not start shows "error_at_write_status", a connection that cannot be opened
// "error_at_connect". CommandRunEnded tells the user, when the run ended, that it was not carried
// out.
//
// Beside the boxes, every step is reported to the frame (IDTMContext::ReportCommand): Declined
// for a No, Refused with its cause and the box's text for a command that never went out. A run
// that started is a PXKRT02::CommandRun under the group's process id: its Begun is reported as it
// starts and its end once, judged by the command's writes (CarriedOut only when every write was
// answered without an error; a read-back that failed after them does not undo the command).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/runtime/CommandRun.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// One element of a one-shot transfer: written (True) or read.
struct TransferRequest {
    std::string element;
    bool write = false;
};

// Refused: the command was refused before its question (what it would carry is not what the
// user meant).
enum class TransferResult { NotConfirmed, Busy, Failed, Started, Refused };

// What differs between the commands that write.
struct TransferSteps {
    std::optional<std::string> question = {};  // asked before anything is sent; none: no question
    std::function<void()> onOpen = {};         // once the connection is open, before the requests are queued
    std::function<void()> onFailure = {};      // after a run that could not start was shown
    // A busy group: the caller says why itself; none: "error_at_write_status", refused as running.
    std::function<void()> onBusy = {};
};

// What TransferOnce came to: the run under way when it Started.
struct TransferStart {
    TransferResult result = TransferResult::NotConfirmed;
    std::optional<PXKRT02::CommandRun> run = {};
};

// The one-shot transfer on a group. Throws when context or group is missing. The caller keeps
// the run until the group's run ends; a run it lets go of is reported Closed.
[[nodiscard]] TransferStart TransferOnce(const PXKRT02::IDTMContextPtr& context,
                                         const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                                         const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                                         std::span<const TransferRequest> requests, const TransferSteps& steps = {});

// The end of a page's command run (result its process's): True when its writes were carried
// out. Otherwise the user is told: "error_at_connect" when no connection was made, failureKey
// when a write got no answer or was refused, "write_answer_unread" when none did but the answer
// of one could not be read (the device may have carried it out). The end is reported; a page that closed has no
// context and tells nothing (its run, dropped, reports itself Closed).
bool CommandRunEnded(const PXKRT02::IDTMContextPtr& context, PXKRT02::CommandRun& run, int32_t result,
                     const std::string& failureKey = "error_at_write_status");

// Tells the frame what became of a command; nothing without a context.
void ReportCommand(const PXKRT02::IDTMContextPtr& context, const PXKRT02::CommandReport& report);
// The user answered the command's question other than Yes.
void ReportDeclined(const PXKRT02::IDTMContextPtr& context);
// A command refused before anything was sent, text the box shown for it ("" for none).
void ReportRefused(const PXKRT02::IDTMContextPtr& context, PXKRT02::CommandReport::Cause cause,
                   const std::string& text = {});
// Work that failed as it began (a reading whose run could not start, a step of the page's own
// that could not be done): its run is begun and ended at once, failed for cause; text the box
// shown for it ("" for none).
void FailAtOnce(const PXKRT02::IDTMContextPtr& context, PXKRT02::CommandReport::Cause cause,
                const std::string& text = {},
                PXKRT02::CommandReport::Work work = PXKRT02::CommandReport::Work::Command);
// Shows text in a box of style and reports the command refused for cause with that text.
void RefuseCommand(const PXKRT02::IDTMContextPtr& context, PXKRT02::CommandReport::Cause cause, const std::string& text,
                   int32_t style);
// Why a group's run did not start (ITransferGroup::ExecuteDataExchangeRequests' result).
PXKRT02::CommandReport::Cause StartFailureCause(int32_t groupResult);
}  // namespace QDV730DTM
