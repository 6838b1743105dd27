#pragma once
// The runtime's online processes (see IOnlineProcess.h), run by the communication manager.
//
// Selection: an upload takes the elements below the path whose IsUploadParam holds, a download
// those whose IsDownloadParam holds; an upload with a flag filter takes the elements whose status
// flags hold a bit of the filter instead (the caller marked them, whatever their mode), and
// clears the filter's bits of each element read without error. A record node is one
// transaction: members of a selected record are not sent on their own. Elements without a device
// address are passed over.
//
// The frame learns the end of its requests through IDtmEvents (OnUploadFinished /
// OnDownloadFinished with the invoke id) and sees their progress through OnProgress. Success is
// the end's own verdict, the one a frame with the prompt hears reported: an upload is carried out
// when every read was answered without an error and taken; a download when every write was,
// whatever became of the read-backs after them. A transfer not carried out carries the DTM's
// verdict of it in one sentence (which writes were answered, which may have been carried out, what
// was never sent), which a frame without the prompt hears as an error message.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace PXKRT02 {

class CommunicationManager;

// The elements a transfer below path covers, one a transaction, in the model's order: those take
// accepts, less the members of a taken record (they go with it).
std::vector<IPrivateDataElementPtr> TransferElements(const IParameters& parameters, const std::string& path,
                                                     const std::function<bool(IPrivateDataElement&)>& take);

// What a download below a path writes, in the order it sends them, and what the user's level keeps
// of it in the project.
struct DownloadSelection {
    std::vector<IPrivateDataElementPtr> writes;
    KeptBack keptBack;
};
// The download below path, from one walk over the elements: the data model places each
// (DownloadPlaces) and the download writes those it places First, then InOrder, then Last; of those
// it writes or keeps back (as of TransferElements, a record's members going with it), keptBack
// counts the kept. What is said of a download is counted on its writes.
DownloadSelection SelectDownload(const IDTMContextPtr& context, const std::string& path);

class OnlineProcess : public IOnlineProcess {
  public:
    explicit OnlineProcess(const IDTMContextPtr& context) : context_(context) {}

    std::string typeName() const override { return "OnlineProcess"; }

    bool Upload(const std::string& invokeId, const std::string& parameterPath) override;
    bool Download(const std::string& invokeId, const std::string& parameterPath) override;
    bool Cancel(const std::string& invokeId) override;
    int32_t IsBusy() const override;

    bool StartUpload(const std::string& processId, const std::string& parameterPath, int32_t mode, int32_t flagFilter,
                     int32_t option1, int32_t option2, const std::shared_ptr<IPrivateProcess>& callback) override;
    bool StartParameterWrite(const std::string& processId, const std::string& elementName,
                             const std::shared_ptr<IPrivateProcess>& callback) override;
    void CancelProcess(const std::string& processId) override;

  private:
    enum class Pick { Upload, Flags };

    std::shared_ptr<CommunicationManager> manager() const;
    std::vector<IPrivateDataElementPtr> select(const std::string& path, Pick pick, int32_t flags) const;
    bool startFrameRequest(const std::string& invokeId, const std::string& path, bool upload);

    std::weak_ptr<IDTMContext> context_;
    std::map<std::string, std::string> frameRequests_;  // invoke id -> process id
};

}  // namespace PXKRT02
