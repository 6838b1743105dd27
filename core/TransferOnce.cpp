/*
 * Runs a user's command on a transfer group once and reports each outcome to the frame through
 * IDTMContext::ReportCommand. TransferOnce goes through the question, the busy check, the open,
 * the queueing and the execute. After a Yes, each exit either shows a box and reports Refused or
 * hands back a CommandRun begun under the group's process id. CommandRunEnded later ends that run,
 * picking the box text from the run's writes and the process result.
 */
#include "core/TransferOnce.h"

#include <memory>

#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "platform/com/Error.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransferGroup.h"

namespace QDV730DTM {

namespace {

using Report = PXKRT02::CommandReport;

constexpr int32_t kOneShot = -1;
// DefaultButton2 makes No the preselected answer, so only an explicit Yes goes on.
constexpr int32_t kYesNoQuestionNoDefault =
    PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Question | PXKRT02::msgbox::DefaultButton2;
// A command the user confirmed that was not carried out.
constexpr int32_t kCommandFailed = PXKRT02::msgbox::OKOnly | PXKRT02::msgbox::Exclamation;

// Shows the failure box; its text.
std::string tellFailure(const PXKRT02::IDTMContextPtr& context, std::string text) {
    context->MsgBox(text, kCommandFailed);
    return text;
}

// These are the two process results for which the user is told the connection failed rather than a
// write.
bool neverConnected(int32_t result) {
    return result == PXKRT02::processresult::NotConnected || result == PXKRT02::processresult::DeviceRejected;
}

}  // namespace

void ReportCommand(const PXKRT02::IDTMContextPtr& context, const Report& report) {
    if (context) context->ReportCommand(report);
}

void ReportDeclined(const PXKRT02::IDTMContextPtr& context) {
    ReportCommand(context, {.event = Report::Event::Declined});
}

void ReportRefused(const PXKRT02::IDTMContextPtr& context, Report::Cause cause, const std::string& text) {
    ReportCommand(context, {.event = Report::Event::Refused, .cause = cause, .text = text});
}

// Begins a run under a fresh GUID string and ends it at once as Failed, so the frame sees both a
// begin and an end for work that never ran.
void FailAtOnce(const PXKRT02::IDTMContextPtr& context, Report::Cause cause, const std::string& text,
                Report::Work work) {
    if (!context) return;
    PXKRT02::CommandRun::Begin(context, NewGuidString(false), work)
        .End({.event = Report::Event::Failed, .cause = cause, .text = text});
}

void RefuseCommand(const PXKRT02::IDTMContextPtr& context, Report::Cause cause, const std::string& text,
                   int32_t style) {
    if (!context) return;
    context->MsgBox(text, style);
    ReportRefused(context, cause, text);
}

Report::Cause StartFailureCause(int32_t groupResult) {
    return groupResult == PXKRT02::groupresult::NotConnected ? Report::Cause::NoConnection : Report::Cause::None;
}

TransferStart TransferOnce(const PXKRT02::IDTMContextPtr& context,
                           const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                           const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                           std::span<const TransferRequest> requests, const TransferSteps& steps) {
    // A missing context or group raises ObjectVariableNotSet before any box is shown or anything
    // is reported.
    if (!context || !group) throw com::Error(com::err::ObjectVariableNotSet, "TransferOnce");
    if (steps.question && context->MsgBox(*steps.question, kYesNoQuestionNoDefault) != PXKRT02::msgbox::Yes) {
        ReportDeclined(context);
        return {};
    }
    // Confirmed: from here on a command that does not go out is told, never dropped.
    auto refuse = [&](Report::Cause cause, const std::string& text) {
        ReportRefused(context, cause, tellFailure(context, text));
        if (steps.onFailure) steps.onFailure();
        return TransferStart{.result = TransferResult::Failed};
    };
    // The busy check comes before the open, so nothing is opened or queued on a busy group;
    // onBusy, when set, replaces both the box and the report.
    if (group->IsBusy() != 0) {
        if (steps.onBusy)
            steps.onBusy();
        else
            ReportRefused(context, Report::Cause::Running,
                          tellFailure(context, GetLangText(context, "error_at_write_status")));
        return TransferStart{.result = TransferResult::Busy};
    }
    // A failed open leaves the group closed with nothing queued.
    if (group->OpenConnection() != 0)
        return refuse(Report::Cause::NoConnection, GetLangText(context, "error_at_connect"));
    if (steps.onOpen) steps.onOpen();
    auto parameters = context->Parameters();
    // A read that cannot be queued is passed over; only a write that cannot be queued closes the
    // connection and refuses the command.
    for (const auto& r : requests)
        if (group->AddDataExchangeRequest(parameters->Item(r.element), r.write) != 0 && r.write) {
            group->CloseConnection();
            return refuse(Report::Cause::None, GetLangText(context, "error_at_write_status"));
        }
    // A start failure closes the connection opened above before the command is refused.
    if (group->ExecuteDataExchangeRequests(callback, kOneShot, kOneShot) != 0) {
        group->CloseConnection();
        return refuse(Report::Cause::None, GetLangText(context, "error_at_write_status"));
    }
    // The run is begun only once the exchange has started, keyed by the group's process id.
    return {.result = TransferResult::Started, .run = PXKRT02::CommandRun::Begin(context, group->ProcessId())};
}

bool CommandRunEnded(const PXKRT02::IDTMContextPtr& context, PXKRT02::CommandRun& run, int32_t result,
                     const std::string& failureKey) {
    // A page that closed has nobody to tell; a run the connection's end cancelled is told.
    if (!context) return false;
    // ByWrites yields the end report and two flags; the branches take the connection case first,
    // then a failed write, then an unread answer, so at most one box is shown and otherwise end
    // keeps its own text.
    auto [end, writeFailed, writeUnknown] = run.ByWrites(result);
    // A run cancelled with every write answered or none queued has nothing to tell the user.
    if (neverConnected(result))
        end.text = tellFailure(context, GetLangText(context, "error_at_connect"));
    else if (writeFailed)
        end.text = tellFailure(context, GetLangText(context, failureKey));
    else if (writeUnknown)
        end.text = tellFailure(context, GetLangText(context, "write_answer_unread"));
    return run.End(end);
}

}  // namespace QDV730DTM
