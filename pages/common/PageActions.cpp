/*
 * Carries out the device actions that pages share: a confirmed write, a one-shot transfer on a
 * page's own transfer group, an upload started from a read button, and creating that group.
 * DeviceWrite prepares the value and asks the user, then passes its requests to TransferOnce.
 * CloseOwnConnection closes the connection at the end of a run, but only for the group's own
 * process. Any action that cannot run shows a dictionary message and returns false.
 */
#include "pages/common/PageActions.h"

#include "datamodel/clsDataElement.h"
#include "dtm/PlatformHelpers.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/RuntimeFactory.h"

namespace QDV730DTM {

namespace {
constexpr int32_t kYesNoNoDefault = 292;
constexpr int32_t kOneShot = -1;
constexpr int32_t kMarkedForUpload = 0x10;
}  // namespace

bool DeviceWrite(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                 const std::shared_ptr<PXKRT02::IPrivateProcess>& callback, const DeviceWriteRequest& request) {
    // A missing context or group is a programming error and throws, whereas a No answer or a busy
    // group only returns false.
    if (!context || !group) throw com::Error(com::err::ObjectVariableNotSet, "PageActions");
    auto parameters = context->Parameters();
    auto element = parameters->Item(request.element);
    // The value is set before the question is asked, and a No answer leaves it in the element.
    element->TransientValue(request.value);
    if (context->MsgBox(GetLangText(context, request.questionKey, request.questionArg), kYesNoNoDefault) !=
        PXKRT02::msgbox::Yes)
        return false;
    // The element itself is queued first as a write, followed by each read-back as a read in the
    // order given.
    std::vector<TransferRequest> requests{{request.element, true}};
    for (const auto& name : request.readBacks) requests.push_back({name, false});
    return TransferOnce(context, group, callback, requests);
}

bool TransferOnce(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<PXKRT02::ITransferGroup>& group,
                  const std::shared_ptr<PXKRT02::IPrivateProcess>& callback,
                  const std::vector<TransferRequest>& requests) {
    if (!context || !group) throw com::Error(com::err::ObjectVariableNotSet, "PageActions");
    // A busy group means a run is already in progress, so the action ends without any message.
    if (group->IsBusy() != 0) return false;
    auto parameters = context->Parameters();
    // Requests are queued only when OpenConnection reports 0, but the group is executed in either
    // case.
    if (group->OpenConnection() == 0)
        for (const auto& r : requests) group->AddDataExchangeRequest(parameters->Item(r.element), r.write);
    // A nonzero result closes the connection here, because no OnProcessFinished from this run is
    // relied on to close it.
    if (group->ExecuteDataExchangeRequests(callback, kOneShot, kOneShot) != 0) {
        group->CloseConnection();
        context->MsgBox(GetLangText(context, "error_at_write_status"), 0);
        return false;
    }
    return true;
}

void CloseOwnConnection(const std::shared_ptr<PXKRT02::ITransferGroup>& group, const std::string& processId) {
    // A null group, or a process the group did not start, is ignored.
    if (group && group->IsOwnProcess(processId)) group->CloseConnection();
}

bool ReadButton(const PXKRT02::IDTMContextPtr& context, const std::vector<std::string>& elements,
                const std::shared_ptr<PXKRT02::IPrivateProcess>& callback) {
    if (!context) throw com::Error(com::err::ObjectVariableNotSet, "PageActions");
    auto parameters = context->Parameters();
    // Names whose element is not a clsDataElement are skipped without a mark, so they take no part
    // in the upload that follows.
    for (const auto& name : elements)
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(parameters->Item(name))) e->SetStatusFlag(kMarkedForUpload);
    auto online = context->OnlineProcess();
    // A fresh GUID names the upload, and the same flag value selects the marked elements. If there
    // is no online process, this counts as not started.
    const bool started =
        online && online->StartUpload(NewGuidString(false), "", 0, kMarkedForUpload, 0, 0, callback);
    if (!started) context->MsgBox(GetLangText(context, "cannot_start_param_upload"), 0);
    return started;
}

std::shared_ptr<PXKRT02::ITransferGroup> NewTransferGroup(const PXKRT02::IDTMContextPtr& context) {
    auto& make = PXKRT02::RuntimeFactory::instance().transferGroup;
    // Throws ClassNotRegistered both when the factory has no maker and when the maker returns
    // null, so a caller never gets an uninitialised group.
    auto group = make ? make() : nullptr;
    if (!group) throw com::Error(com::err::ClassNotRegistered, "PageActions", "No transfer group");
    group->Init(context);
    return group;
}

}  // namespace QDV730DTM
