#pragma once
// One read or write of a data element within a process (see IDataExchangeRequest.h).

#include <memory>
#include <vector>

#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IPrompt.h"

namespace PXKRT02 {

class DataExchangeRequest : public IDataExchangeRequest {
  public:
    DataExchangeRequest(IPrivateDataElementPtr element, bool isWrite)
        : element_(std::move(element)), isWrite_(isWrite) {}

    std::string typeName() const override { return "DataExchangeRequest"; }

    IPrivateDataElementPtr Element() const override { return element_; }
    bool IsWriteRequest() const override { return isWrite_; }
    bool HasFailed() const override { return failed_; }
    bool WasSent() const override { return sent_; }

    // Each run starts the request afresh; its last answer decides.
    void Restart() {
        failed_ = sent_ = false;
        notTaken_.clear();
    }
    void Failed(bool value) { failed_ = value; }
    void Sent(bool value) { sent_ = value; }
    // The answer came without an error, and the element (or members of the record) did not take
    // it for these reasons alone; empty otherwise.
    const std::vector<CommandReport::NotTaken>& NotTaken() const { return notTaken_; }
    void NotTaken(std::vector<CommandReport::NotTaken> value) { notTaken_ = std::move(value); }

  private:
    IPrivateDataElementPtr element_;
    bool isWrite_;
    bool failed_ = false;
    bool sent_ = false;
    std::vector<CommandReport::NotTaken> notTaken_;
};

}  // namespace PXKRT02
