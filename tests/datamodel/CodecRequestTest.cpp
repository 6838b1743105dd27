// Raw values of every value type, written from the bus rules (big-endian numbers, IEEE single
// floats, 6-bit packed strings, seconds since 1900), in both directions.

#include <gtest/gtest.h>

#include <limits>

#include "datamodel/Codec.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
using QDV730DTM::sf::DeviceErrorMask;
namespace vt = QDV730DTM::vt;

// Each call makes a new empty transaction, so no request or response carries data over between
// checks.
std::shared_ptr<PXKRT02::Transaction> transaction() { return std::make_shared<PXKRT02::Transaction>(); }

// Builds a device answer addressed to slot and index with the given data; an answer for another
// address is refused, so callers must pass the element's own slot and index.
std::shared_ptr<PXKRT02::Transaction> response(int slot, int index, const com::Variant& data) {
    auto t = transaction();
    t->Slot(com::Variant(slot));
    t->Index(com::Variant(index));
    t->Data(data);
    return t;
}

// One value type's raw form: length is -1 for the fixed-size types and a byte count for strings;
// rawByteOrder and packed pick the octet order and the 6-bit coding, and raw is the exact byte
// sequence expected in both directions.
struct RawCase {
    const char* what;
    int32_t valueType;
    int32_t length;
    bool rawByteOrder;
    bool packed;
    com::Variant value;
    std::vector<uint8_t> raw;
};

std::vector<RawCase> rawCases() {
    // Noon on the second day of 1900 is one and a half days after the start of 1900: 86400 + 43200
    // = 129600 seconds, which is 0x0001FA40, the first four raw bytes of the date case.
    const double noonOnJan2nd1900 = com::dateSerial(1900, 1, 2).value + 0.5;  // 129600 s
    // Numbers go out big-endian: 4660 is 0x1234, -2 as integer 16 is FF FE, and 12.5f is
    // 0x41480000. Octets are reversed unless rawByteOrder is set. Packed text keeps six bits per
    // character: A, B, C, D give 000001 000010 000011 000100, which regroup into 0x04 0x20 0xC4.
    return {
        {"unsigned 8", vt::Unsigned8, -1, false, false, com::Variant(uint8_t{200}), {0xC8}},
        {"unsigned 16", vt::Unsigned16, -1, false, false, com::Variant(4660), {0x12, 0x34}},
        {"unsigned 24", vt::Unsigned24, -1, false, false, com::Variant(16777215), {0xFF, 0xFF, 0xFF}},
        {"integer 16", vt::Integer16, -1, false, false, com::Variant(int16_t{-2}), {0xFF, 0xFE}},
        {"integer 24", vt::Integer24, -1, false, false, com::Variant(-8388608), {0x80, 0x00, 0x00}},
        {"integer 32", vt::Integer32, -1, false, false, com::Variant(16909060), {0x01, 0x02, 0x03, 0x04}},
        {"float", vt::Float, -1, false, false, com::Variant(12.5f), {0x41, 0x48, 0x00, 0x00}},
        {"negative float", vt::Float, -1, false, false, com::Variant(-1.0f), {0xBF, 0x80, 0x00, 0x00}},
        {"boolean", vt::Boolean, -1, false, false, com::Variant(uint8_t{1}), {0x01}},
        {"unsigned 32", vt::Unsigned32, -1, false, false, com::Variant(4294967295.0), {0xFF, 0xFF, 0xFF, 0xFF}},
        {"octet string as stored", vt::OctetString, 4, true, false, bytes({1, 2, 3, 4}), {1, 2, 3, 4}},
        {"octet string reversed", vt::OctetString, 4, false, false, bytes({1, 2, 3, 4}), {4, 3, 2, 1}},
        {"visible string", vt::VisibleString, 4, false, false, com::Variant("ABCD"), {0x41, 0x42, 0x43, 0x44}},
        {"packed visible string", vt::VisibleString, 4, false, true, com::Variant("ABCD"), {0x04, 0x20, 0xC4}},
        {"date and time",
         vt::DateTime,
         -1,
         false,
         false,
         com::Variant(com::Date{noonOnJan2nd1900}),
         {0x00, 0x01, 0xFA, 0x40, 0x00, 0x00, 0x00, 0x00}},
    };
}

class CodecRequestTest : public ModelFixture {
  protected:
    // Places each case at slot 1, index 20, position 0 under its own name, so cases never share an
    // element.
    ElementPtr element(const RawCase& c) {
        auto e = addDevice(std::string("X/") + c.what, c.valueType, 1, 20, 0, c.length);
        e->RawByteOrder(c.rawByteOrder);
        e->bPackedCoding(c.packed);
        return e;
    }
};

TEST_F(CodecRequestTest, EveryValueTypeIsWrittenAndReadInItsRawForm) {
    for (const auto& c : rawCases()) {
        SCOPED_TRACE(c.what);
        auto e = element(c);
        e->TransientValue(c.value);
        auto request = transaction();
        ASSERT_TRUE(model->BuildTransactionRequest(context, request, true, e));
        EXPECT_EQ(request->dataBytes(), c.raw);

        // Clearing the transient value first shows that the read, not the earlier assignment, sets
        // it; after the read, the device and transient values both equal the case's value and no
        // device error bit is set.
        e->TransientValue(com::Variant());
        ASSERT_TRUE(model->ReadTransactionResponse(context, response(1, 20, com::Variant(c.raw)), false, e, nullptr));
        EXPECT_TRUE(e->DeviceValue().same(c.value)) << e->DeviceValue().toString();
        EXPECT_TRUE(e->TransientValue().same(c.value));
        EXPECT_EQ(e->StatusFlags() & DeviceErrorMask, 0);
    }
}

// Slot and index each go into one byte, so 0 and 255 are accepted in either place, while 256 or -1
// in either builds no request and leaves the transaction's address empty.
TEST_F(CodecRequestTest, OnlyAddressesWithinTheByteRangeGetARequest) {
    struct Case {
        int16_t slot, index;
        bool sent;
    };
    for (const Case c : {Case{0, 255, true}, Case{255, 0, true}, Case{0, 256, false}, Case{-1, 16, false},
                         Case{3, -1, false}, Case{256, 16, false}}) {
        SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.index));
        auto e =
            addDevice("A" + std::to_string(c.slot) + "_" + std::to_string(c.index), vt::Unsigned16, c.slot, c.index);
        auto request = transaction();
        EXPECT_EQ(static_cast<bool>(model->BuildTransactionRequest(context, request, false, e)), c.sent);
        if (c.sent) {
            EXPECT_TRUE(request->Slot().same(com::Variant(static_cast<uint8_t>(c.slot))));
            EXPECT_TRUE(request->Index().same(com::Variant(static_cast<uint8_t>(c.index))));
        } else {
            EXPECT_TRUE(request->Slot().isEmpty());
            EXPECT_TRUE(request->Index().isEmpty());
        }
        EXPECT_TRUE(request->Data().isEmpty()) << "a read sends no data";
    }
}

// The record node sits at position -1, and the two bit fields share byte 0, kept apart by their
// access masks.
TEST_F(CodecRequestTest, ARecordIsItsMembersAtTheirPositionsWithBitFieldsSharingAByte) {
    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    auto low = addDevice("REC/Low", vt::Unsigned8, 2, 30, 0);
    low->AccessMask(0x0F);
    low->TransientValue(com::Variant(uint8_t{3}));
    auto high = addDevice("REC/High", vt::Unsigned8, 2, 30, 0);
    high->AccessMask(0xF0);
    high->TransientValue(com::Variant(uint8_t{5}));
    auto number = addDevice("REC/Number", vt::Unsigned16, 2, 30, 2);
    number->TransientValue(com::Variant(0x1234));
    // Members of another address or without a position take no part.
    addDevice("REC/Elsewhere", vt::Unsigned8, 2, 31, 1)->TransientValue(com::Variant(uint8_t{0xEE}));
    addDevice("REC/Unplaced", vt::Unsigned8, 2, 30, -1)->TransientValue(com::Variant(uint8_t{0xEE}));

    auto request = transaction();
    // Worked bytes: low 3 under mask 0x0F and high 5 under 0xF0 merge into 0x53; byte 1 stays 0
    // because no member sits there; 0x1234 fills bytes 2 and 3. The 0xEE members add nothing.
    ASSERT_TRUE(model->BuildTransactionRequest(context, request, true, record));
    EXPECT_EQ(request->dataBytes(), (std::vector<uint8_t>{0x53, 0x00, 0x12, 0x34}));

    // Reading back splits the byte again by the masks.
    auto middle = addDevice("REC/Middle", vt::Unsigned8, 2, 30, 0);
    // Each member gets its masked bits shifted down: 0x53 & 0x30 is 0x10, giving 1 for Middle, and
    // a zero mask yields 0.
    middle->AccessMask(0x30);
    auto none = addDevice("REC/None", vt::Unsigned8, 2, 30, 0);
    none->AccessMask(0);
    ASSERT_TRUE(model->ReadTransactionResponse(context, response(2, 30, bytes({0x53, 0x00, 0x12, 0x34})), false, record,
                                               nullptr));
    EXPECT_TRUE(low->DeviceValue().same(com::Variant(uint8_t{3})));
    EXPECT_TRUE(high->DeviceValue().same(com::Variant(uint8_t{5})));
    EXPECT_TRUE(middle->DeviceValue().same(com::Variant(uint8_t{1})));
    EXPECT_TRUE(none->DeviceValue().same(com::Variant(uint8_t{0})));
    EXPECT_TRUE(number->DeviceValue().same(com::Variant(0x1234)));
}

TEST_F(CodecRequestTest, AValueThatDoesNotFitItsRawTypeFailsTheRequest) {
    struct Case {
        const char* what;
        int32_t valueType;
        uint8_t mask;
        com::Variant value;
    };
    // Each value exceeds its field: 300 > 255; under mask 0xF0 only four bits are free, so 0x20 =
    // 32 > 15; 70000 > 65535; -8388609 is one below the integer 24 minimum of -8388608. The build
    // throws com::Error rather than returning false.
    for (const auto& c : {Case{"byte 300", vt::Unsigned8, 0xFF, com::Variant(300)},
                          Case{"bit field shifted past the byte", vt::Unsigned8, 0xF0, com::Variant(0x20)},
                          Case{"unsigned 16 of 70000", vt::Unsigned16, 0xFF, com::Variant(70000)},
                          Case{"integer 24 too small", vt::Integer24, 0xFF, com::Variant(-8388609)}}) {
        SCOPED_TRACE(c.what);
        auto e = addDevice(c.what, c.valueType, 1, 20);
        e->AccessMask(c.mask);
        e->TransientValue(c.value);
        EXPECT_THROW(model->BuildTransactionRequest(context, transaction(), true, e), com::Error);
    }
}

TEST_F(CodecRequestTest, ATypeWithoutARawWriterSendsNoTruncatedWrite) {
    // One member of a type without a raw writer stops the whole record, so the 7 placed before it
    // is not sent alone.
    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    addDevice("REC/First", vt::Unsigned16, 2, 30, 0)->TransientValue(com::Variant(7));
    addDevice("REC/Double", vt::Double, 2, 30, 2)->TransientValue(com::Variant(1.5));
    EXPECT_FALSE(model->BuildTransactionRequest(context, transaction(), true, record));

    // The same holds for single elements of these types and for the bare type 42.
    for (int32_t type : {vt::Double, vt::DateTimeReadOnly, vt::DateTime17, vt::Decimal, 42}) {
        auto e = addDevice("T" + std::to_string(type), type, 1, 20);
        e->TransientValue(com::Variant(1));
        EXPECT_FALSE(model->BuildTransactionRequest(context, transaction(), true, e)) << type;
    }
}

// A value the element does not hold is never written as a made-up 0: no write is built for it,
// nor for the record whose member it is, and each member that holds none is named, never the
// record; members the write does not carry do not count.
TEST_F(CodecRequestTest, AValueTheElementDoesNotHoldIsNeverWritten) {
    using Withheld = std::vector<PXKRT02::FaultyValue>;
    const auto noValue = PXKRT02::ValueFault::NoValue;
    // For each type, an element without a transient value builds no write, and withheld names it
    // once with NoValue; the request data stays empty, while a read of the same element is still
    // built.
    for (int32_t type : {vt::Float, vt::Unsigned16, vt::Unsigned8, vt::Boolean, vt::VisibleString}) {
        const std::string name = "E" + std::to_string(type);
        // VisibleString needs a length, 4 here; the other types use their fixed size.
        auto e = addDevice(name, type, 1, 20, 0, type == vt::VisibleString ? 4 : -1);
        auto request = transaction();
        const auto built = model->BuildTransactionRequest(context, request, true, e);
        EXPECT_FALSE(built) << type;
        EXPECT_EQ(built.withheld, (Withheld{{name, noValue}})) << type;
        EXPECT_TRUE(request->Data().isEmpty()) << type;
        EXPECT_TRUE(model->BuildTransactionRequest(context, transaction(), false, e)) << "a read needs no value";
    }

    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    auto empty = addDevice("REC/Empty", vt::Float, 2, 30, 0);
    addDevice("REC/Held", vt::Float, 2, 30, 4)->TransientValue(com::Variant(2.5f));
    auto second = addDevice("REC/Second", vt::Float, 2, 30, 8);
    addDevice("REC/Elsewhere", vt::Float, 2, 31, 0);
    addDevice("REC/Unplaced", vt::Float, 2, 30, -1);
    // Elsewhere, at index 31, and Unplaced, at position -1, are not part of the write, so only
    // Empty and Second are withheld, in position order, while Held has its value.
    const auto built = model->BuildTransactionRequest(context, transaction(), true, record);
    EXPECT_FALSE(built);
    EXPECT_EQ(built.withheld, (Withheld{{"REC/Empty", noValue}, {"REC/Second", noValue}}));
    // Giving Empty a value leaves only Second withheld; the record is built only once every placed
    // member holds a value.
    empty->TransientValue(com::Variant(1.5f));
    EXPECT_EQ(model->BuildTransactionRequest(context, transaction(), true, record).withheld,
              (Withheld{{"REC/Second", noValue}}));
    second->TransientValue(com::Variant(1.5f));
    auto request = transaction();
    const auto whole = model->BuildTransactionRequest(context, request, true, record);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole.withheld.empty());
    // Three singles at positions 0, 4 and 8: 1.5 is 0x3FC00000 and 2.5 is 0x40200000.
    EXPECT_EQ(request->dataBytes(),
              (std::vector<uint8_t>{0x3F, 0xC0, 0x00, 0x00, 0x40, 0x20, 0x00, 0x00, 0x3F, 0xC0, 0x00, 0x00}));
}

// A value a project file gives that the element cannot hold loads as stored, but with its error:
// no write of it, nor of the record it is a member of, is built, so nothing goes to the device cut,
// rounded or clamped. A value the element holds put in its place ends that; the same value again
// does not.
TEST_F(CodecRequestTest, AStoredValueTheElementCannotHoldIsNeverWritten) {
    namespace ie = QDV730DTM::ie;
    using com::Variant;
    // stored is loaded from a property bag; error is the fault expected in both StoredValueFault
    // and the input error bits of StatusFlags; fit is a value the element can hold, used to clear
    // the fault. 1e40 exceeds the largest single, about 3.4e38, and 1e-46 is below the smallest
    // positive one, about 1.4e-45, so both are out of range rather than rounded.
    const struct {
        const char* what;
        int32_t valueType;
        int32_t length;
        bool packed;
        Variant stored;  // as the project's bag holds it
        int32_t error;
        Variant fit;
    } cases[] = {
        {"text too long", vt::VisibleString, 8, false, Variant("ABCDEFGHI"), ie::TooLong, Variant("ABCDEFGH")},
        {"packed text too long", vt::VisibleString, 6, true, Variant("ABCDEFG"), ie::TooLong, Variant("ABC")},
        {"packed text of characters it has not", vt::VisibleString, 6, true, Variant("A~{"), ie::CharNotAllowed,
         Variant("a-z")},
        {"octets too long", vt::OctetString, 2, false, Variant("010203"), ie::TooLong, bytes({1, 2})},
        {"fraction in unsigned 8", vt::Unsigned8, -1, false, Variant(2.5), ie::NotValid, Variant(uint8_t{2})},
        {"fraction in unsigned 16", vt::Unsigned16, -1, false, Variant(2.5), ie::NotValid, Variant(2)},
        {"fraction in integer 16", vt::Integer16, -1, false, Variant(-1.5), ie::NotValid, Variant(int16_t{-1})},
        {"fraction in unsigned 32", vt::Unsigned32, -1, false, Variant(0.5), ie::NotValid, Variant(1.0)},
        {"unsigned 8 out of range", vt::Unsigned8, -1, false, Variant(300), ie::OutOfRange, Variant(uint8_t{255})},
        {"unsigned 16 out of range", vt::Unsigned16, -1, false, Variant(70000), ie::OutOfRange, Variant(65535)},
        {"integer 16 out of range", vt::Integer16, -1, false, Variant(40000), ie::OutOfRange, Variant(int16_t{1})},
        {"integer 32 out of range", vt::Integer32, -1, false, Variant(3e9), ie::OutOfRange, Variant(1)},
        {"negative unsigned 32", vt::Unsigned32, -1, false, Variant(-1.0), ie::OutOfRange, Variant(0.0)},
        {"float out of range", vt::Float, -1, false, Variant(1e40), ie::OutOfRange, Variant(1.0f)},
        {"float too small", vt::Float, -1, false, Variant(1e-46), ie::OutOfRange, Variant(0.0f)},
        {"float infinity", vt::Float, -1, false, Variant(std::numeric_limits<float>::infinity()), ie::NotValid,
         Variant(1.0f)},
        {"float NaN", vt::Float, -1, false, Variant(std::numeric_limits<float>::quiet_NaN()), ie::NotValid,
         Variant(1.0f)},
    };
    // A counter gives each case its own record and member, REC1/E, REC2/E and so on, so a fault
    // left by one case cannot reach the next.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "REC" + std::to_string(++n) + "/E";
        auto record = addDevice("REC" + std::to_string(n) + "/", vt::Node, 1, 20, -1);
        auto e = addDevice(name, c.valueType, 1, 20, 0, c.length);
        e->bPackedCoding(c.packed);
        com::PropertyBag bag;
        bag.WriteProperty(name, c.stored);
        // Loading succeeds although the value does not fit; the value is kept as stored and only
        // marked with the fault.
        ASSERT_TRUE(e->ReadFromPropBag(bag, context));
        EXPECT_EQ(e->StoredValueFault(), c.error);
        EXPECT_EQ(e->StatusFlags() & QDV730DTM::sf::InputErrorMask, c.error);
        // The member is named, for itself and for its record.
        const std::vector<PXKRT02::FaultyValue> unfit{{name, PXKRT02::ValueFault::Unfit}};
        // Neither the element nor its record is built, and both name the member with Unfit, never
        // the record.
        auto request = transaction();
        const auto built = model->BuildTransactionRequest(context, request, true, e);
        EXPECT_FALSE(built);
        EXPECT_EQ(built.withheld, unfit);
        EXPECT_TRUE(request->Data().isEmpty());
        const auto ofRecord = model->BuildTransactionRequest(context, transaction(), true, record);
        EXPECT_FALSE(ofRecord);
        EXPECT_EQ(ofRecord.withheld, unfit);

        // Assigning the value the element already holds keeps the fault; only a different value,
        // the fitting one, clears it and lets the record's write be built.
        e->TransientValue(e->TransientValue());
        EXPECT_EQ(e->StoredValueFault(), c.error) << "the same value is no other";
        e->TransientValue(c.fit);
        EXPECT_EQ(e->StoredValueFault(), 0);
        EXPECT_EQ(e->StatusFlags() & QDV730DTM::sf::InputErrorMask, 0);
        EXPECT_TRUE(model->BuildTransactionRequest(context, transaction(), true, record));

        // A value the element holds loads without error.
        com::PropertyBag fits;
        // The bag holds octets as text, two digits per byte like the stored "010203", so the
        // fitting octet value is loaded as "0102" rather than as bytes.
        fits.WriteProperty(name, c.valueType == vt::OctetString ? Variant("0102") : c.fit);
        ASSERT_TRUE(e->ReadFromPropBag(fits, context));
        EXPECT_EQ(e->StoredValueFault(), 0);
    }

    // Out of the element's own range, within its type's.
    auto ranged = addDevice("RANGED", vt::Float, 1, 21);
    // 20.0 is a valid single but lies outside the element's own range of 0 to 10, so it loads with
    // OutOfRange and its write is refused.
    ranged->SetRange(0, Variant(0.0), Variant(10.0));
    com::PropertyBag bag;
    bag.WriteProperty("RANGED", Variant(20.0));
    ASSERT_TRUE(ranged->ReadFromPropBag(bag, context));
    EXPECT_EQ(ranged->StoredValueFault(), ie::OutOfRange);
    EXPECT_FALSE(model->BuildTransactionRequest(context, transaction(), true, ranged));

    // Every finite single is a float's, to the largest, and goes out as it came.
    auto largest = addDevice("LARGEST", vt::Float, 1, 22);
    // The same bag is reused; the largest single goes out as 7F 7F FF FF and the lowest as FF 7F
    // FF FF, differing only in the sign bit.
    for (const float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}) {
        bag.WriteProperty("LARGEST", Variant(f));
        ASSERT_TRUE(largest->ReadFromPropBag(bag, context));
        EXPECT_EQ(largest->StoredValueFault(), 0);
        auto request = transaction();
        ASSERT_TRUE(model->BuildTransactionRequest(context, request, true, largest));
        EXPECT_EQ(request->dataBytes(),
                  (std::vector<uint8_t>{f > 0 ? uint8_t{0x7F} : uint8_t{0xFF}, 0x7F, 0xFF, 0xFF}));
    }
}

TEST_F(CodecRequestTest, PackedStringsTakeTheBytesTheirCharactersFill) {
    // Six characters of six bits are 4.5 bytes: the fifth byte is needed for the last one.
    for (auto [length, byteCount] : {std::pair{32, 24}, std::pair{6, 5}, std::pair{4, 3}}) {
        auto e = addDevice("S" + std::to_string(length), vt::VisibleString, 1, 20, 0, length);
        e->bPackedCoding(true);
        e->TransientValue(com::Variant("TAG"));
        auto request = transaction();
        ASSERT_TRUE(model->BuildTransactionRequest(context, request, true, e));
        EXPECT_EQ(request->dataBytes().size(), static_cast<size_t>(byteCount)) << length;
    }
}

TEST_F(CodecRequestTest, AReadStringLosesTrailingBlanksBeforeItsNulPadding) {
    struct Case {
        std::vector<uint8_t> raw;
        const char* text;
    };
    // Blanks followed by NUL padding stay, as in "ABC  "; blanks at the very end are trimmed; a
    // NUL inside the text is dropped, so A, 0, B and four blanks read as "AB".
    for (const auto& c :
         {Case{{'A', 'B', 'C', ' ', ' ', 0, 0}, "ABC  "}, Case{{'A', 'B', 'C', ' ', ' ', ' ', ' '}, "ABC"},
          Case{{'A', 0, 'B', ' ', ' ', ' ', ' '}, "AB"}}) {
        // raw[1] joins the name only to keep each element distinct; all of them share slot 1,
        // index 20 and length 7.
        auto e = addDevice(std::string("S") + c.text + std::to_string(c.raw[1]), vt::VisibleString, 1, 20, 0, 7);
        ASSERT_TRUE(model->ReadTransactionResponse(context, response(1, 20, com::Variant(c.raw)), false, e, nullptr));
        EXPECT_TRUE(e->DeviceValue().same(com::Variant(c.text))) << "[" << e->DeviceValue().toString() << "]";
    }
}

}  // namespace
