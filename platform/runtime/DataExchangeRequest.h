#pragma once
// One read or write of a data element within a process (see IDataExchangeRequest.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/IDataExchangeRequest.h"

namespace PXKRT02 {

// An answer of the device the DTM did not take: the parameter, and why in the DTM's words.
struct NotTakenAnswer {
    std::string parameter;
    std::string why;
    bool operator==(const NotTakenAnswer&) const = default;
};

class DataExchangeRequest : public IDataExchangeRequest {
  public:
    DataExchangeRequest(IPrivateDataElementPtr element, bool isWrite)
        : element_(std::move(element)), isWrite_(isWrite) {}

    std::string typeName() const override { return "DataExchangeRequest"; }

    IPrivateDataElementPtr Element() const override { return element_; }
    bool IsWriteRequest() const override { return isWrite_; }
    bool HasFailed() const override { return failed_; }
    bool WasSent() const override { return sent_; }
    bool AnswerUnread() const override { return unread_; }

    // Each run starts the request afresh; its last answer decides.
    void Restart() {
        failed_ = sent_ = unread_ = false;
        notTaken_.clear();
    }
    void Failed(bool value) { failed_ = value; }
    void Sent(bool value) { sent_ = value; }
    void AnswerUnread(bool value) { unread_ = value; }
    // The answer came without an error, and the element (or members of the record) did not take
    // it for these reasons alone; empty otherwise.
    const std::vector<NotTakenAnswer>& NotTaken() const { return notTaken_; }
    void NotTaken(std::vector<NotTakenAnswer> value) { notTaken_ = std::move(value); }

  private:
    IPrivateDataElementPtr element_;
    bool isWrite_;
    bool failed_ = false;
    bool sent_ = false;
    bool unread_ = false;
    std::vector<NotTakenAnswer> notTaken_;
};

}  // namespace PXKRT02
