/*
 * Tests Transaction's variant accessors. Slot and Index turn integer variants into bytes and
 * refuse values outside 0 to 255. Data takes only byte arrays or an empty variant. errorCode reads
 * element 1 of ErrorData, counted from the array's lower bound.
 */
#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/runtime/Transaction.h"

using PXKRT02::Transaction;

TEST(Transaction, SlotAndIndexHoldBytes) {
    Transaction t;
    EXPECT_TRUE(t.Slot().isEmpty());
    t.Slot(com::Variant(int16_t(9)));
    t.Index(com::Variant(int32_t(255)));
    EXPECT_EQ(t.Slot().type(), com::VarType::Byte);
    EXPECT_EQ(t.Slot().asByte(), 9);
    EXPECT_EQ(t.Index().asByte(), 255);
    EXPECT_EQ(t.slotNumber(), 9);

    // 256 is one past a byte's range: the setter throws com::Error and Index keeps 255.
    EXPECT_THROW(t.Index(com::Variant(int16_t(256))), com::Error);
    EXPECT_EQ(t.Index().asByte(), 255) << "a refused value leaves the old one";
}

TEST(Transaction, DataTakesOnlyByteArrays) {
    Transaction t;
    t.Data(com::Variant(std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(t.dataBytes(), (std::vector<uint8_t>{1, 2}));
    try {
        t.Data(com::Variant("0102"));
        FAIL() << "text accepted as data";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), com::err::TypeMismatch);
    }
    t.Data(com::Variant());
    EXPECT_TRUE(t.Data().isEmpty());
}

TEST(Transaction, ErrorCodeIsElementOneOfTheErrorData) {
    Transaction t;
    EXPECT_EQ(t.errorCode(), 0);
    t.ErrorData(com::Variant(std::vector<uint8_t>{0x80}));
    // A one-byte array has no element 1, so errorCode stays 0.
    EXPECT_EQ(t.errorCode(), 0) << "too short";
    t.ErrorData(com::Variant(std::vector<uint8_t>{0x80, 0xB0, 0x00}));
    EXPECT_EQ(t.errorCode(), 0xB0);

    // The array's lower bound is 1, so element 1 is its first byte 0xC2, where a zero-based array
    // of the same bytes would give 0x00.
    com::Array oneBased{com::VarType::Byte, 1, {}, {0xC2, 0x00}};
    t.ErrorData(com::Variant(oneBased));
    EXPECT_EQ(t.errorCode(), 0xC2) << "element 1 counts from the array's lower bound";
}
