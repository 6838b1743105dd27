#pragma once
// One read or write of a data element within a process (see IDataExchangeRequest.h).

#include "platform/runtime/IDataExchangeRequest.h"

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
    std::vector<std::string> Transactions() const override { return transactions_; }

    // Each run starts the request afresh; its last answer decides.
    void Restart() {
        failed_ = sent_ = false;
        transactions_.clear();
    }
    void Failed(bool value) { failed_ = value; }
    void Sent(bool value) { sent_ = value; }
    void SentAs(const std::string& invokeId) { transactions_.push_back(invokeId); }

  private:
    IPrivateDataElementPtr element_;
    bool isWrite_;
    bool failed_ = false;
    bool sent_ = false;
    std::vector<std::string> transactions_;
};

}  // namespace PXKRT02
