#pragma once
// The runtime's transfer group (see ITransferGroup.h). Its runs are processes of the instance's
// communication manager under the group's fixed process id, so they queue behind uploads and
// other groups and share the one connection.
//
// OpenConnection starts a new request list (an open group that is opened again forgets what it
// held, also when the open fails) and makes the connection when it is not up. A poll (0, 0) keeps
// its requests queued for every run until CloseConnection, so a cyclic poll executes the same list
// at each tick. A one-shot run (-1, -1; any negative repeat) consumes its requests: they leave the
// group when the run starts and belong to its process, which GetProcessRequests reports inside
// OnProcessFinished and after. A run of a group that is not open fails at once (nothing is
// reported as success without having been sent); an open group without requests runs and
// finishes with success.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/ITransferGroup.h"

namespace PXKRT02 {

class CommunicationManager;
class DataExchangeRequest;

class TransferGroup : public ITransferGroup {
  public:
    TransferGroup();
    ~TransferGroup() override;

    std::string typeName() const override { return "TransferGroup"; }

    void Init(const IDTMContextPtr& context) override;
    int32_t IsBusy() const override;
    int32_t OpenConnection() override;
    int32_t AddDataExchangeRequest(const IPrivateDataElementPtr& element, bool isWrite) override;
    int32_t ExecuteDataExchangeRequests(const std::shared_ptr<IPrivateProcess>& callback, int32_t repeat,
                                        int32_t keep) override;
    int32_t CloseConnection() override;
    void Exit() override;
    bool IsOwnProcess(const std::string& processId) const override;
    std::string ProcessId() const override { return processId_; }

    // The one-shot form of a run, as the callers pass it.
    static bool isOneShot(int32_t repeat, int32_t keep) { return repeat < 0 || keep < 0; }

  private:
    std::shared_ptr<CommunicationManager> manager() const;

    std::weak_ptr<IDTMContext> context_;
    std::string processId_;
    bool open_ = false;
    std::vector<std::shared_ptr<DataExchangeRequest>> requests_;
};

}  // namespace PXKRT02
