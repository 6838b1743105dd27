#pragma once
// The device actions that many pages share, written once:
//
//   DeviceWrite  a confirmed write of a command value on the page's own transfer group: the
//                value goes into the element, the user confirms (292, only Yes goes on), a busy
//                group ends the action silently, the write and its read-backs are queued only
//                when the connection opened, the group runs once in any case, and a reported
//                failure closes the connection and shows "error_at_write_status".
//   ReadButton   marks elements for upload (status flag &H10) and starts an upload; when none
//                starts, "cannot_start_param_upload" is shown.
//   NewTransferGroup  the page's own transfer group, initialised with the context.
//
// A page keeps its group from InitControls to ExitControls (where it calls Exit after the
// site's Exit) and evaluates the end of the process in OnProcessFinished.

#include <memory>
#include <string>
#include <vector>

#include "dtm/LangTexts.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

struct DeviceWriteRequest {
    std::string element;                 // the element written
    com::Variant value;                  // put into its transient value before the question
    std::vector<std::string> readBacks;  // read after the write
    std::string questionKey;             // dictionary key of the confirmation
    LangArg questionArg;                 // its "%1"
};

// One element of a one-shot transfer: written (True) or read.
struct TransferRequest {
    std::string element;
    bool write = false;
};

// Runs the requests once on the page's own group, without a question: a busy group ends the
// action silently, the requests are queued only when the connection opened, the group runs in
// any case, and a reported failure closes the connection and shows "error_at_write_status".
// Whether the group was run.
bool TransferOnce(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                  const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                  const std::vector<TransferRequest>& requests);

// The end of a one-shot run: the group's own process closes the connection it opened, so a
// later run never finds an earlier run's requests. Other processes are passed over.
void CloseOwnConnection(const std::shared_ptr<PXKRT02::ITransferGroup>& group, const std::string& processId);

// Whether the group was run (False: No, a busy group, or the run reported a failure).
bool DeviceWrite(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                 const std::shared_ptr<PXKRT02::IPrivateProcess>& callback, const DeviceWriteRequest& request);

// Whether the upload started.
bool ReadButton(const PXKRT02::IDTMContextPtr& context, const std::vector<std::string>& elements,
                const std::shared_ptr<PXKRT02::IPrivateProcess>& callback);

std::shared_ptr<PXKRT02::ITransferGroup> NewTransferGroup(const PXKRT02::IDTMContextPtr& context);

}  // namespace QDV730DTM
