#include "datamodel/Codec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/Conversions.h"
#include "core/DeviceServices.h"
#include "core/Trace.h"
#include "datamodel/PendingWrites.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/CodePage.h"
#include "platform/com/Error.h"
#include "platform/runtime/ByteBuffer.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransaction.h"

namespace QDV730DTM {

namespace {

struct ErrorMapRow {
    uint8_t code;
    int32_t field;
};

// DP-V1 error codes (class in the high nibble: A application, B access, C resource) and the
// device-error field each one shows. Codes not listed show dpv1::kUnknown.
constexpr std::array<ErrorMapRow, 20> kErrorMap{{
    {0x00, dpv1::kNoError},         // no error
    {0xA0, dpv1::kDeviceFailure},   // read error
    {0xA1, dpv1::kDeviceFailure},   // write error
    {0xA2, dpv1::kDeviceFailure},   // module failure
    {0xA8, dpv1::kDeviceFailure},   // version conflict
    {0xA9, dpv1::kDeviceFailure},   // feature not supported
    {0xB0, dpv1::kInvalidAddress},  // invalid index
    {0xB2, dpv1::kInvalidAddress},  // invalid slot
    {0xB1, dpv1::kLengthOrType},    // write length error
    {0xB3, dpv1::kLengthOrType},    // type conflict
    {0xB4, dpv1::kInvalidValue},    // invalid area
    {0xB7, dpv1::kInvalidValue},    // invalid range
    {0xB8, dpv1::kInvalidValue},    // invalid parameter
    {0xB9, dpv1::kInvalidValue},    // invalid type
    {0xB5, dpv1::kStateConflict},   // state conflict
    {0xC0, dpv1::kStateConflict},   // read constraint conflict
    {0xC1, dpv1::kStateConflict},   // write constraint conflict
    {0xB6, dpv1::kAccessDenied},    // access denied
    {0xC2, dpv1::kBusy},            // resource busy
    {0xC3, dpv1::kUnavailable},     // resource unavailable
}};

constexpr int32_t kBusyCode = 0xC2;  // DP-V1 "resource busy"
constexpr int32_t kUndecodableField = dpv1::kLengthOrType;
constexpr int32_t kClearedOnResponse = sf::DeviceErrorMask | sf::Needed;

// Writes after which the device needs a pause before it answers a read-back.
bool needsWriteDelay(const clsDataElement& e) {
    return (e.BlockType() == pbfPhysicalBlock && e.RelIndex() >= 56) ||
           (e.BlockType() == pbfTransducerBlock && e.RelIndex() >= 69);
}

bool isRecord(const std::string& name) { return !name.empty() && name.back() == '/'; }

bool sameAddress(const clsDataElement& e, const com::Variant& slot, const com::Variant& index) {
    return com::equals(com::Variant(e.Slot()), slot) && com::equals(com::Variant(e.index()), index);
}

// Whether the raw data of slot and index hold e's value.
bool codedAt(const clsDataElement& e, const com::Variant& slot, const com::Variant& index) {
    return sameAddress(e, slot, index) && e.DataPosition() >= 0;
}

std::vector<uint8_t> maybeReversed(std::vector<uint8_t> bytes, bool rawByteOrder) {
    if (!rawByteOrder) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

void writeBitField(PXKRT02::IByteBuffer& buffer, const clsDataElement& e) {
    int32_t v = e.TransientValue().toByte();
    int32_t m = e.AccessMask();
    if (m == 0xFF) {
        buffer.WriteByte(static_cast<uint8_t>(v));
        return;
    }
    if (m != 0) {
        for (; (m & 1) == 0; m >>= 1) v <<= 1;
        if (v > 0xFF) throw com::Error(com::err::Overflow, "BuildTransactionRequest");
        m = e.AccessMask();
    }
    // Several members of one record share this byte, each owning the bits of its mask.
    if (buffer.Position() >= buffer.Size()) {
        buffer.WriteByte(static_cast<uint8_t>(v & m));
    } else {
        const int32_t old = buffer.ReadByte();
        buffer.Position(buffer.Position() - 1);
        buffer.WriteByte(static_cast<uint8_t>((old & ~m) | (v & m)));
    }
}

uint8_t readBitField(PXKRT02::IByteBuffer& buffer, uint8_t mask) {
    const uint8_t b = buffer.ReadByte();
    if (mask == 0xFF) return b;
    if (mask == 0) return 0;
    int32_t v = b & mask;
    for (int32_t m = mask; (m & 1) == 0; m >>= 1) v >>= 1;
    return static_cast<uint8_t>(v);
}

// Float bytes that say "no value": 7F FF FF FF or FF FF FF FF.
bool isFloatNoValue(const PXKRT02::IByteBuffer& buffer) {
    const auto& data = buffer.Data();
    const size_t pos = static_cast<size_t>(buffer.Position());
    if (pos + 4 > data.size()) return false;
    return (data[pos] == 0x7F || data[pos] == 0xFF) && data[pos + 1] == 0xFF && data[pos + 2] == 0xFF &&
           data[pos + 3] == 0xFF;
}

int32_t stringEncoding(const clsDataElement& e) {
    return e.bPackedCoding() ? PXKRT02::encoding::Packed6Bit : PXKRT02::encoding::Windows1252;
}

// The first of count bytes at the buffer's position that Windows-1252 gives no character; none
// when every byte has one or fewer than count are there (too few is another fault).
std::optional<uint8_t> unassignedByte(const PXKRT02::IByteBuffer& buffer, int32_t count) {
    const auto& data = buffer.Data();
    const size_t pos = static_cast<size_t>(buffer.Position());
    if (pos > data.size() || data.size() - pos < static_cast<size_t>(count)) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(data.data() + pos), static_cast<size_t>(count));
    const size_t at = com::firstUnassigned1252(text);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<uint8_t>(text[at]);
}

// Trailing blanks first, then the NULs: blanks before NUL padding stay.
std::string cleanReadString(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
    return s;
}

}  // namespace

bool HasDeviceAddress(const clsDataElement& e) {
    return e.Slot() >= 0 && e.Slot() <= 255 && e.index() >= 0 && e.index() <= 255;
}

std::vector<std::shared_ptr<clsDataElement>> CodedElements(const std::shared_ptr<clsDataElement>& element,
                                                           const PXKRT02::IParameters& parameters) {
    if (!isRecord(element->Name())) return {element};
    std::vector<std::shared_ptr<clsDataElement>> members;
    for (const auto& child : parameters.GetChildren(element->Name()))
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(child)) members.push_back(e);
    return members;
}

int32_t DeviceErrorField(int32_t errorCode) {
    for (const auto& row : kErrorMap)
        if (row.code == errorCode) return row.field;
    return dpv1::kUnknown;
}

int32_t VisibleStringByteCount(const clsDataElement& element) {
    const int32_t length = element.ValueTypeLength();
    if (!element.bPackedCoding()) return length;
    return length < 0 ? length : (length * 6 + 7) / 8;
}

bool EncodeRawValue(PXKRT02::IByteBuffer& buffer, const clsDataElement& e) {
    const com::Variant value = e.TransientValue();
    const bool order = e.RawByteOrder();
    switch (e.ValueType()) {
        case vt::OctetString: {
            const com::Variant bytes = e.GetTypedValue(value);
            if (!bytes.isByteArray()) throw com::Error(com::err::TypeMismatch, "BuildTransactionRequest");
            buffer.WriteBytes(maybeReversed(bytes.asBytes(), order), e.ValueTypeLength());
            return true;
        }
        case vt::Unsigned8:
            writeBitField(buffer, e);
            return true;
        case vt::Unsigned16:
            buffer.WriteUInt16(value.toLong(), order);
            return true;
        case vt::Unsigned24:
            buffer.WriteUInt24(value.toLong(), order);
            return true;
        case vt::Integer16:
            buffer.WriteInt16(value.toInteger(), order);
            return true;
        case vt::Integer24:
            buffer.WriteInt24(value.toLong());
            return true;
        case vt::Integer32:
            buffer.WriteInt32(value.toLong(), order);
            return true;
        case vt::Float:
            buffer.WriteFloat(value.toSingle());
            return true;
        case vt::Boolean:
            buffer.WriteByte(value.toByte());
            return true;
        case vt::DateTime:
            buffer.WriteDateTime(value.toDate(), PXKRT02::DateFormatSeconds1900);
            return true;
        case vt::VisibleString: {
            const int32_t count = VisibleStringByteCount(e);
            if (count < 0) return false;
            buffer.WriteString(value.toString(), count, stringEncoding(e));
            return true;
        }
        case vt::Unsigned32:
            buffer.WriteUInt32(value.toDouble(), order);
            return true;
        default:
            return false;
    }
}

bool DecodeRawValue(PXKRT02::IByteBuffer& buffer, const clsDataElement& e, com::Variant& value, bool& noValue,
                    std::string* notTaken) {
    noValue = false;
    const bool order = e.RawByteOrder();
    try {
        switch (e.ValueType()) {
            case vt::OctetString:
                if (e.ValueTypeLength() < 0) return false;
                value = com::Variant(maybeReversed(buffer.ReadBytes(e.ValueTypeLength()), order));
                return true;
            case vt::Unsigned8:
                value = com::Variant(readBitField(buffer, e.AccessMask()));
                return true;
            case vt::Unsigned16:
                value = com::Variant(buffer.ReadUInt16(order));
                return true;
            case vt::Unsigned24:
                value = com::Variant(buffer.ReadUInt24(order));
                return true;
            case vt::Integer16:
                value = com::Variant(buffer.ReadInt16(order));
                return true;
            case vt::Integer24:
                value = com::Variant(buffer.ReadInt24());
                return true;
            case vt::Integer32:
                value = com::Variant(buffer.ReadInt32(order));
                return true;
            case vt::Float:
                if (isFloatNoValue(buffer)) {
                    noValue = true;
                    return true;
                }
                value = com::Variant(buffer.ReadFloat());
                return true;
            case vt::Boolean:
                value = com::Variant(buffer.ReadByte());
                return true;
            case vt::DateTime:
            case vt::DateTimeReadOnly:
                value = com::Variant(buffer.ReadDateTime(PXKRT02::DateFormatSeconds1900));
                return true;
            case vt::VisibleString: {
                const int32_t count = VisibleStringByteCount(e);
                if (count < 0) return false;
                if (notTaken && stringEncoding(e) == PXKRT02::encoding::Windows1252)
                    if (const auto byte = unassignedByte(buffer, count)) {
                        *notTaken = "the device's text holds byte 0x" +
                                    ByteArrayToHexStr(com::Variant(std::vector<uint8_t>{*byte})) +
                                    ", which has no character";
                        return false;
                    }
                value = com::Variant(cleanReadString(buffer.ReadString(count, stringEncoding(e))));
                return true;
            }
            case vt::Unsigned32:
                value = com::Variant(buffer.ReadUInt32(order));
                return true;
            default:
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// What the value of one coded element keeps back a write of, if anything.
std::optional<PXKRT02::ValueFault> withholds(const clsDataElement& e) {
    if (e.TransientValue().isEmpty()) return PXKRT02::ValueFault::NoValue;
    if (e.StoredValueFault()) return PXKRT02::ValueFault::Unfit;
    return std::nullopt;
}

}  // namespace

PXKRT02::RequestBuilt BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                              const std::shared_ptr<PXKRT02::ITransaction>& request, bool isWrite,
                                              const std::shared_ptr<clsDataElement>& element) {
    PXKRT02::RequestBuilt built;
    if (!HasDeviceAddress(*element)) return built;
    request->Slot(com::Variant(static_cast<uint8_t>(element->Slot())));
    request->Index(com::Variant(static_cast<uint8_t>(element->index())));
    if (!isWrite) {
        built.built = true;
        return built;
    }

    PXKRT02::ByteBuffer buffer;
    const com::Variant txSlot = request->Slot();
    const com::Variant txIndex = request->Index();
    for (const auto& e : CodedElements(element, *context->Parameters())) {
        if (!codedAt(*e, txSlot, txIndex)) continue;
        // Every value that keeps the write back is named, a record's members each by its own name.
        if (const auto why = withholds(*e)) {
            WriteTrace("clsDataModel - BuildTransactionRequest",
                       (*why == PXKRT02::ValueFault::NoValue ? "No value to write for "
                                                             : "A value it cannot hold, not written, for ") +
                           e->Name(),
                       context);
            built.withheld.push_back({e->Name(), *why});
            continue;
        }
        if (!built.withheld.empty()) continue;
        buffer.Position(e->DataPosition());
        if (!EncodeRawValue(buffer, *e)) {
            // A record with a hole would overwrite the device's bytes there with zeros.
            WriteTrace("clsDataModel - BuildTransactionRequest",
                       "No raw form for value type " + std::to_string(e->ValueType()) + " of " + e->Name(), context);
            return {};
        }
    }
    if (!built.withheld.empty()) return built;
    request->Data(com::Variant(buffer.takeData()));
    built.built = true;
    return built;
}

namespace {

// What the error data of an answer say, judged on the element of the transaction (a record node
// too): the device-error field, and whether the transaction goes again (busy). Sets the element's
// command error and counts busy answers in a row.
struct AnswerErrors {
    int32_t field = 0;
    bool retry = false;
};

AnswerErrors evaluateErrors(const com::Variant& errorData, clsDataElement& element,
                            const PXKRT02::IParameters& parameters, int32_t& busyRetryCount) {
    AnswerErrors errors;
    // Any answer but busy ends a row of busy answers, a good one without error data too.
    if (!(errorData.isArray() && errorData.lbound() <= 1 && errorData.ubound() >= 1)) {
        busyRetryCount = 0;
        return errors;
    }
    const int32_t code = errorData.at(1).toLong();
    errors.field = DeviceErrorField(code);
    if (code == kBusyCode && busyRetryCount < kMaxBusyRetries) {
        ++busyRetryCount;
        errors.retry = true;
    } else {
        busyRetryCount = 0;
    }
    std::string cmdErr;
    if (errors.field != 0) {
        cmdErr = element.GetStrCommandErrorFromIndex(code);
        if (cmdErr.empty())
            if (auto tag = std::dynamic_pointer_cast<clsDataElement>(parameters.Find("~/Tag")))
                cmdErr = tag->GetStrCommandErrorFromIndex(code);
    }
    element.CmdErr(cmdErr);
    return errors;
}

// One element after the answer of its transaction (element, a record's member or the element
// itself): what it did not take, its device error, and the record's command error.
// Inline: it runs for every element of every answer.
[[gnu::always_inline]] inline void settleAnswered(const std::shared_ptr<clsDataElement>& e,
                                                  const clsDataElement& element, int32_t field, std::string&& notTaken,
                                                  PXKRT02::IParameters& parameters) {
    e->AnswerNotTaken(std::move(notTaken));
    e->StatusFlags((e->StatusFlags() & ~kClearedOnResponse) | field);
    if (e.get() != &element) e->CmdErr(element.CmdErr());
    parameters.NotifyChanged(e, "");
}

}  // namespace

PXKRT02::AnswerTaken TakeReadAnswer(const PXKRT02::IDTMContextPtr& context,
                                    const std::shared_ptr<PXKRT02::ITransaction>& response,
                                    const std::shared_ptr<clsDataElement>& element, int32_t& busyRetryCount) {
    PXKRT02::AnswerTaken answer;
    const com::Variant txSlot = response->Slot();
    const com::Variant txIndex = response->Index();
    if (!sameAddress(*element, txSlot, txIndex)) return answer;
    answer.taken = true;
    auto parameters = context->Parameters();
    const AnswerErrors errors = evaluateErrors(response->ErrorData(), *element, *parameters, busyRetryCount);
    answer.retry = errors.retry;

    PXKRT02::ByteBuffer buffer;
    const com::Variant data = response->Data();
    if (data.isByteArray()) buffer.Data(data.asBytes());

    // took: the element holds the device's value now.
    auto decodeInto = [&](clsDataElement& e, std::string& notTaken, bool& noValue, bool& took) {
        if (!codedAt(e, txSlot, txIndex)) return true;
        buffer.Position(e.DataPosition());
        com::Variant value;
        if (!DecodeRawValue(buffer, e, value, noValue, &notTaken)) return false;
        // The device has no value: one read before in this process stands; where none was, the
        // element stays as the project holds it, never emptied.
        if (noValue && e.DeviceValue().isEmpty()) return true;
        if (!noValue) e.DeviceValue(value);
        e.PersistentValue(com::Variant());
        // A value a page set stays the element's until its write is answered, whoever reads.
        // A value it cannot hold (a float that is no number) is marked as a project's such value is:
        // it reads invalid and never goes back.
        if (!(e.StatusFlags() & sf::CommandInProgress)) {
            e.TakeDeviceValue(context);
            took = !noValue;
        }
        return true;
    };

    for (const auto& e : CodedElements(element, *parameters)) {
        int32_t field = errors.field;
        std::string notTaken;
        bool noValue = false, took = false;
        if (!decodeInto(*e, notTaken, noValue, took) && field == 0)
            field = kUndecodableField;
        else
            notTaken.clear();  // an error answer says why itself
        settleAnswered(e, *element, field, std::move(notTaken), *parameters);
        if (field != 0) continue;
        // The members of a record are named, never the record.
        if (noValue) answer.findings.push_back({e->Name(), PXKRT02::ValueFault::NoValue});
        if (took && e->StoredValueFault()) answer.findings.push_back({e->Name(), PXKRT02::ValueFault::Unfit});
    }
    return answer;
}

PXKRT02::AnswerTaken TakeWriteAnswer(const PXKRT02::IDTMContextPtr& context,
                                     const std::shared_ptr<PXKRT02::ITransaction>& response,
                                     const std::shared_ptr<clsDataElement>& element,
                                     const PXKRT02::IDataExchangeRequest* write, int32_t& busyRetryCount,
                                     PendingWrites& pending) {
    PXKRT02::AnswerTaken answer;
    if (!sameAddress(*element, response->Slot(), response->Index())) return answer;
    answer.taken = true;
    auto parameters = context->Parameters();
    const com::Variant errorData = response->ErrorData();
    const AnswerErrors errors = evaluateErrors(errorData, *element, *parameters, busyRetryCount);
    bool succeeded = false;
    if (element->ElementMode() & em::Upload) {
        const std::string hex = ByteArrayToHexStr(errorData);
        succeeded = hex.empty() || (hex.size() <= 6 && hex.find_first_not_of('0') == std::string::npos);
    }

    // A write sent again after a busy answer still waits; its last answer ends its wait.
    if (!errors.retry) pending.Answered(write);
    for (const auto& e : CodedElements(element, *parameters)) {
        pending.ReleaseMark(*e);
        settleAnswered(e, *element, errors.field, {}, *parameters);
    }

    answer.retry = errors.retry;
    if (succeeded && !errors.retry) {
        if (needsWriteDelay(*element)) WaitDownloadWriteDelay();
        // A secret goes one way: reading it back would bring it into memory and onto the bus again.
        answer.readBack = !element->Secret();
    }
    return answer;
}

PXKRT02::AnswerTaken ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                             const std::shared_ptr<PXKRT02::ITransaction>& response, bool isWrite,
                                             const std::shared_ptr<clsDataElement>& element,
                                             const PXKRT02::IDataExchangeRequest* answered, int32_t& busyRetryCount,
                                             PendingWrites& pending) {
    return isWrite ? TakeWriteAnswer(context, response, element, answered, busyRetryCount, pending)
                   : TakeReadAnswer(context, response, element, busyRetryCount);
}

}  // namespace QDV730DTM
