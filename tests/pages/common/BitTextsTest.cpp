// Bit-enumeration texts in both directions, with and without the entry for "no bit set".

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "pages/common/BitTexts.h"

namespace {

using namespace QDV730DTM;

// Joins n copies of entry with "|" between them, so repeat("1", 3) is "1|1|1"; an n of 0 gives an
// empty string.
std::string repeat(const char* entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "|" : "") + std::string(entry);
    return out;
}

// Builds an element named "B/1" that holds the value to convert: kind becomes its control type,
// list its value list and length its value type length.
clsDataElement element(int32_t valueType, com::Variant value, int32_t kind = 4, std::string list = {},
                       int32_t length = 0) {
    clsDataElement e;
    e.Name("B/1");
    e.ValueType(valueType);
    e.ValueTypeLength(length);
    e.ControlType(kind);
    e.ValueList(std::move(list));
    e.TransientValue(std::move(value));
    return e;
}

TEST(BitTextsTest, ValuesToListsAndBack) {
    // Bits are listed lowest first: 5 sets bits 0 and 2, giving "1|0|1|0|0|0|0|0".
    EXPECT_EQ(ValueToBitString(com::Variant(uint8_t(5))), "1|0|1|0|0|0|0|0");
    EXPECT_EQ(BitStringToValue("1|0|1|0|0|0|0|0", 2, 0).toLong(), 5);
    // A negative 16-bit value lists all 16 bits, and reading them back with value type 5 gives -1
    // again.
    EXPECT_EQ(ValueToBitString(com::Variant(int16_t(-1))), repeat("1", 16));
    EXPECT_EQ(BitStringToValue(repeat("1", 16), 5, 0).asInteger(), -1);
    EXPECT_EQ(ValueToBitString(com::Variant(4294967295.0)), repeat("1", 32));
    EXPECT_EQ(BitStringToValue(repeat("1", 32), 16, 0).toDouble(), 4294967295.0);
    // An empty entry counts as 0, so "1||1" still sets bits 0 and 2 and gives 5.
    EXPECT_EQ(BitStringToValue("1||1", 2, 0).toLong(), 5);
    EXPECT_EQ(BitStringToValue("", 2, 0).toLong(), 0);
    // An empty list gives 0 for value type 2, an empty variant for type 1 and null for type 14.
    EXPECT_TRUE(BitStringToValue("", 1, 0).isEmpty());
    EXPECT_TRUE(BitStringToValue("1", 14, 0).isNull());
    // Strings, booleans and empty variants have no bit list at all.
    for (const com::Variant& v : {com::Variant("x"), com::Variant(true), com::Variant()})
        EXPECT_EQ(ValueToBitString(v), "");
}

TEST(BitTextsTest, OctetStringsByteByByte) {
    // Bytes 0x01 and 0x80 set bit 0 of the first byte and bit 7 of the second, which are entries 0
    // and 15.
    const std::string list = "1|" + repeat("0", 14) + "|1";
    EXPECT_EQ(ValueToBitString(com::Variant(std::vector<uint8_t>{0x01, 0x80})), list);
    EXPECT_EQ(BitStringToValue(list, 1, 2).asBytes(), (std::vector<uint8_t>{0x01, 0x80}));
    // A length of 4 pads the two listed bytes with zero bytes.
    EXPECT_EQ(BitStringToValue(list, 1, 4).asBytes(), (std::vector<uint8_t>{0x01, 0x80, 0, 0}));
}

TEST(BitTextsTest, NoBitEntryOnlyWhereTheValueListNamesIt) {
    const std::string eight = repeat("0", 8);
    // The extra "|1" after the eight bits appears only with control type 4 and a value list naming
    // entry 8; value list "1:a" or control type 3 leaves it out.
    EXPECT_EQ(GetStringFromBitsEx(element(2, com::Variant(uint8_t(0)), 4, "8:none")), eight + "|1");
    EXPECT_EQ(GetBitsFromStringEx(eight + "|1", element(2, {}, 4, "8:none")).toLong(), 0);
    EXPECT_EQ(GetStringFromBitsEx(element(2, com::Variant(uint8_t(0)), 4, "1:a")), eight);
    EXPECT_EQ(GetStringFromBitsEx(element(2, com::Variant(uint8_t(0)), 3, "8:none")), eight);
    // Octet strings: all bytes 0 count as no bit; an empty array does not.
    EXPECT_EQ(GetStringFromBitsEx(element(1, com::Variant(std::vector<uint8_t>{0, 0}), 4, "16:none", 2)),
              repeat("0", 16) + "|1");
    // An empty array gives an empty list, even with "0:none".
    EXPECT_EQ(GetStringFromBitsEx(element(1, com::Variant(std::vector<uint8_t>{}), 4, "0:none", 0)), "");
}

}  // namespace
