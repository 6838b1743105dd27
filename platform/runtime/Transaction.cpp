/*
 * Stores slot and index as bytes and data as byte arrays, with empty values kept empty. Typed
 * reads give nullopt, no bytes or error code 0 when a field is empty.
 */
#include "platform/runtime/Transaction.h"

#include "platform/com/Error.h"

namespace PXKRT02 {

com::Variant Transaction::toByte(const com::Variant& value) {
    if (value.isEmpty()) return {};
    return com::Variant(value.toByte());
}

com::Variant Transaction::toBytes(const com::Variant& value) {
    // Any other type is rejected, never converted.
    if (value.isEmpty() || value.isByteArray()) return value;
    throw com::Error(com::err::TypeMismatch, "PXKRT02.Transaction", "Transaction data must be a Byte array");
}

std::optional<uint8_t> Transaction::slotNumber() const {
    if (slot_.isEmpty()) return std::nullopt;
    return slot_.asByte();
}

std::optional<uint8_t> Transaction::indexNumber() const {
    if (index_.isEmpty()) return std::nullopt;
    return index_.asByte();
}

std::vector<uint8_t> Transaction::dataBytes() const {
    return data_.isEmpty() ? std::vector<uint8_t>{} : data_.asBytes();
}

std::vector<uint8_t> Transaction::errorBytes() const {
    return errorData_.isEmpty() ? std::vector<uint8_t>{} : errorData_.asBytes();
}

uint8_t Transaction::errorCode() const {
    if (errorData_.isEmpty()) return 0;
    const com::Array& a = errorData_.asArray();
    // "Element 1" counts from the array's own lower bound.
    int64_t at = 1 - int64_t(a.lowerBound);
    // With lower bound 0 this reads bytes[1], and with lower bound 1 it reads bytes[0]; a bound
    // above 1 or a too short array gives 0.
    return at >= 0 && at < int64_t(a.bytes.size()) ? a.bytes[at] : 0;
}

}  // namespace PXKRT02
