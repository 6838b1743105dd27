#pragma once
// The DP-V1 codec of the data model: the request of one element (slot, index and, for a write,
// the raw bytes) and the response taken back into it (device error, raw value, retries and the
// read-back after a write). Raw numbers are big-endian unless the element's RawByteOrder says
// otherwise; a record is its members, each at its own DataPosition.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;
class PendingWrites;

// Busy responses (0xC2) are sent again this many times in a row before the element shows it.
inline constexpr int32_t kMaxBusyRetries = 6;

// Values of the device-error field of the status-flag word (sf::DeviceErrorMask): what kind of
// DP-V1 error the last response of an element carried.
namespace dpv1 {
inline constexpr int32_t kNoError = 0x000000;
inline constexpr int32_t kBusy = 0x200000;
inline constexpr int32_t kAccessDenied = 0x300000;
inline constexpr int32_t kInvalidValue = 0x400000;  // area, range, parameter or type
inline constexpr int32_t kLengthOrType = 0x500000;  // also an answer that does not decode
inline constexpr int32_t kStateConflict = 0x600000;
inline constexpr int32_t kInvalidAddress = 0x800000;  // slot or index
inline constexpr int32_t kDeviceFailure = 0x900000;   // read or write error, module, version
inline constexpr int32_t kUnavailable = 0xA00000;
inline constexpr int32_t kUnknown = 0xF00000;  // a code the map does not list
}  // namespace dpv1

// Whether the device holds e: it has a slot and an index a transaction can address (a DTM item has none).
bool HasDeviceAddress(const clsDataElement& e);

// The elements whose values an exchange of element carries: element itself, or a record's members.
std::vector<std::shared_ptr<clsDataElement>> CodedElements(const std::shared_ptr<clsDataElement>& element,
                                                           const PXKRT02::IParameters& parameters);

// The device-error field of the status-flag word for a DP-V1 error code (0 for no error).
int32_t DeviceErrorField(int32_t errorCode);

// Bytes a visible string takes in the raw data: its length, or for 6-bit packing the bytes its
// characters fill (rounded up, so no character is cut).
int32_t VisibleStringByteCount(const clsDataElement& element);

// Writes the element's transient value at the buffer's position. False when its value type has
// no raw writer; a value that does not fit raises the conversion error.
bool EncodeRawValue(PXKRT02::IByteBuffer& buffer, const clsDataElement& element);

// Reads the element's raw value at the buffer's position. False when the value type has no raw
// reader or the bytes do not decode (too few, not convertible). noValue: the device reported
// "no value" for a float; value is then left as it was. notTaken, when given, receives why bytes
// that are all there are still no value of the element (a text holding a byte without a
// character), and stays as it was otherwise.
bool DecodeRawValue(PXKRT02::IByteBuffer& buffer, const clsDataElement& element, com::Variant& value, bool& noValue,
                    std::string* notTaken = nullptr);

// Fills the request for element; not built (request untouched) without a DP-V1 address, nor, with
// a trace line, when a value to write has no raw form. A write one of whose coded elements holds
// no value (Empty, which would go out as a 0 nobody set) or a value it cannot hold
// (StoredValueFault, which would go out cut or rounded) is never built: each such element is named
// with why.
PXKRT02::RequestBuilt BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                              const std::shared_ptr<PXKRT02::ITransaction>& request, bool isWrite,
                                              const std::shared_ptr<clsDataElement>& element);

// Takes a read's answer into element (a record: into its members); not taken, with no other
// effect, when the answer is for another slot or index. A member whose bytes are no value of it
// keeps the value it had, shows the length error and says why (AnswerNotTaken). A float the device
// has no value for keeps the device value read before, or where there was none the value the
// element holds; the answer names it, as it names an element that took a value it cannot hold
// (StoredValueFault). busyRetryCount is the model's counter of busy answers retried in a row; a
// busy answer asks for the transaction again.
PXKRT02::AnswerTaken TakeReadAnswer(const PXKRT02::IDTMContextPtr& context,
                                    const std::shared_ptr<PXKRT02::ITransaction>& response,
                                    const std::shared_ptr<clsDataElement>& element, int32_t& busyRetryCount);

// Takes the answer of a write of element as TakeReadAnswer does a read's: its device error, a
// retry, and the read-back a write that went through asks for. write is the request answered
// (nullptr: a write of no page's run); pending its writes that wait: a write's last answer counts
// it as answered, and an element keeps its command mark while another write of it waits.
PXKRT02::AnswerTaken TakeWriteAnswer(const PXKRT02::IDTMContextPtr& context,
                                     const std::shared_ptr<PXKRT02::ITransaction>& response,
                                     const std::shared_ptr<clsDataElement>& element,
                                     const PXKRT02::IDataExchangeRequest* write, int32_t& busyRetryCount,
                                     PendingWrites& pending);

// The answer of a read or of a write (answered: the request it answers), as above.
PXKRT02::AnswerTaken ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                             const std::shared_ptr<PXKRT02::ITransaction>& response, bool isWrite,
                                             const std::shared_ptr<clsDataElement>& element,
                                             const PXKRT02::IDataExchangeRequest* answered, int32_t& busyRetryCount,
                                             PendingWrites& pending);

}  // namespace QDV730DTM
