#pragma once
// The runtime's DP-V1 transaction (see ITransaction.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime/ITransaction.h"

namespace PXKRT02 {

class Transaction : public ITransaction {
  public:
    std::string typeName() const override { return "Transaction"; }

    com::Variant Slot() const override { return slot_; }
    void Slot(const com::Variant& value) override { slot_ = toByte(value); }
    com::Variant Index() const override { return index_; }
    void Index(const com::Variant& value) override { index_ = toByte(value); }
    com::Variant Data() const override { return data_; }
    void Data(const com::Variant& value) override { data_ = toBytes(value); }
    com::Variant ErrorData() const override { return errorData_; }
    void ErrorData(const com::Variant& value) override { errorData_ = toBytes(value); }

    // Typed views for the runtime's own plumbing (documents, bus log).
    std::optional<uint8_t> slotNumber() const;
    std::optional<uint8_t> indexNumber() const;
    std::vector<uint8_t> dataBytes() const;
    std::vector<uint8_t> errorBytes() const;
    // Error_Code_1 of the error data; 0 when the data hold no such byte.
    uint8_t errorCode() const;

  private:
    static com::Variant toByte(const com::Variant& value);
    static com::Variant toBytes(const com::Variant& value);

    com::Variant slot_, index_, data_, errorData_;
};

}  // namespace PXKRT02
