// DP-V1 responses taken into the data model: single values and a record of every raw kind.
//
// Input: byte 0 picks the element answered, byte 1 holds flags (bit 0 a write response, bit 1
// error data follow, bit 2 the answer names another index, bits 4-7 the busy answers already
// retried, up to the limit); then three bytes of error data when flagged; the rest is the data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInstance.h"
#include "datamodel/Codec.h"
#include "datamodel/PendingWrites.h"
#include "platform/com/Error.h"
#include "platform/runtime/IParameterXml.h"
#include "platform/runtime/Transaction.h"

namespace {

namespace vt = QDV730DTM::vt;

struct RawSpec {
    const char* name;
    int16_t index;
    int16_t position;
    int32_t valueType;
    int32_t length;
    uint8_t mask;
    bool packed;
    bool rawByteOrder;
};

constexpr RawSpec kElements[] = {
    {"TB/MODE", 10, 0, vt::Unsigned8, 1, 0xFF, false, false},
    {"TB/REC/", 11, -1, vt::Node, 0, 0, false, false},
    {"TB/REC/U16", 11, 0, vt::Unsigned16, 2, 0, false, false},
    {"TB/REC/HIGH", 11, 2, vt::Unsigned8, 1, 0xF0, false, false},
    {"TB/REC/LOW", 11, 2, vt::Unsigned8, 1, 0x0F, false, false},
    {"TB/REC/FLOAT", 11, 3, vt::Float, 4, 0, false, false},
    {"TB/REC/TEXT", 11, 7, vt::VisibleString, 8, 0, false, false},
    {"TB/REC/I24", 11, 15, vt::Integer24, 3, 0, false, false},
    {"TB/REC/DATE", 11, 18, vt::DateTime, 8, 0, false, false},
    {"TB/REC/OCTETS", 11, 26, vt::OctetString, 4, 0, false, true},
    {"TB/REC/BOOL", 11, 30, vt::Boolean, 1, 0, false, false},
    {"TB/REC/I32", 11, 31, vt::Integer32, 4, 0, false, false},
    {"TB/REC/U32", 11, 35, vt::Unsigned32, 4, 0, false, true},
    {"TB/REC/U24", 11, 39, vt::Unsigned24, 3, 0, false, false},
    {"TB/REC/I16", 11, 42, vt::Integer16, 2, 0, false, true},
    {"TB/PACKED", 12, 0, vt::VisibleString, 16, 0, true, false},
    {"TB/RATE", 13, 0, vt::Float, 4, 0, false, false},
    {"TB/DOUBLE", 14, 0, vt::Double, 8, 0, false, false},
    {"TB/DATE_RO", 15, 0, vt::DateTimeReadOnly, 8, 0, false, false},
};

struct Setup {
    std::shared_ptr<PXKRT02::DTMContext> ctx = fuzz::makeInstance();
    std::vector<std::shared_ptr<QDV730DTM::clsDataElement>> elements;

    Setup() {
        // Nothing to retry against and no read-back to queue: the decoder alone is under test.
        ctx->SetCommunication(nullptr);
        ctx->SetOnlineProcess(nullptr);
        for (const auto& s : kElements) {
            auto e = std::make_shared<QDV730DTM::clsDataElement>();
            e->Name(s.name);
            e->Slot(1);
            e->index(s.index);
            e->DataPosition(s.position);
            e->ValueType(s.valueType);
            e->ValueTypeLength(s.length);
            e->AccessMask(s.mask);
            e->bPackedCoding(s.packed);
            e->RawByteOrder(s.rawByteOrder);
            e->ElementMode(QDV730DTM::em::Upload | QDV730DTM::em::Download);
            e->CmdErrList("176:invalid index|182:access denied|194:busy");
            ctx->Parameters()->Add(e);
            elements.push_back(e);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Setup f;
    const auto& element = f.elements[data[0] % f.elements.size()];
    const uint8_t flags = data[1];
    size_t at = 2;

    auto response = std::make_shared<PXKRT02::Transaction>();
    response->Slot(com::Variant(uint8_t{1}));
    response->Index(com::Variant(static_cast<uint8_t>(element->index() + ((flags & 4) ? 1 : 0))));
    if ((flags & 2) && size >= at + 3) {
        response->ErrorData(com::Variant(std::vector<uint8_t>(data + at, data + at + 3)));
        at += 3;
    }
    response->Data(com::Variant(std::vector<uint8_t>(data + at, data + size)));

    int32_t busyRetries = (flags >> 4) % (QDV730DTM::kMaxBusyRetries + 1);
    QDV730DTM::PendingWrites pending;
    try {
        QDV730DTM::ReadTransactionResponse(f.ctx, response, (flags & 1) != 0, element, nullptr, busyRetries, pending);
    } catch (const com::Error&) {
        return 0;
    }
    if (busyRetries < 0 || busyRetries > QDV730DTM::kMaxBusyRetries) __builtin_trap();
    // What the elements took must be writable again.
    try {
        (void)f.ctx->ParameterXml()->GetParameters(f.ctx, "", 0);
    } catch (const com::Error&) {
    }
    return 0;
}
