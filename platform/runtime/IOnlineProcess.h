#pragma once
// The runtime's online processes: uploads and downloads of the data set, command writes of single
// elements. A process runs on the host's event loop; its end reaches the frame (frame requests)
// or the IPrivateProcess callback given at the start.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IOnlineProcess : virtual com::Object {
    // Frame requests (IDtmOnlineParameter): the elements of IsUploadParam / IsDownloadParam below
    // parameterPath; the end is reported to the frame with the invoke id.
    virtual bool Upload(const std::string& invokeId, const std::string& parameterPath) = 0;
    virtual bool Download(const std::string& invokeId, const std::string& parameterPath) = 0;
    // Cancels the frame request of the invoke id.
    virtual bool Cancel(const std::string& invokeId) = 0;
    // 1 while a process runs, 0 otherwise.
    virtual int32_t IsBusy() const = 0;

    // An upload of the elements whose status flags hold a bit of flagFilter (16: marked for
    // upload), below parameterPath ("" the whole set). mode, option1 and option2 are kept for
    // callers that pass 0. False when the process did not start.
    virtual bool StartUpload(const std::string& processId, const std::string& parameterPath, int32_t mode,
                             int32_t flagFilter, int32_t option1, int32_t option2,
                             const std::shared_ptr<IPrivateProcess>& callback) = 0;
    // Writes the current value of one element as a command; False when it did not start (for
    // instance without a connection).
    virtual bool StartParameterWrite(const std::string& processId, const std::string& elementName,
                                     const std::shared_ptr<IPrivateProcess>& callback) = 0;
    virtual void CancelProcess(const std::string& processId) = 0;
};

}  // namespace PXKRT02
