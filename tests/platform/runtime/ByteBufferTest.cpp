// Byte layouts below are written by hand from the bus rules (numbers most significant byte
// first, IEEE 754 single floats), never produced by the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/com/Error.h"
#include "platform/runtime/ByteBuffer.h"

using PXKRT02::ByteBuffer;
using Bytes = std::vector<uint8_t>;

namespace {

// Runs f and gives the number of the com::Error it raises, or 0 when it raises nothing. Other
// exceptions pass through.
int32_t errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

// One number type: its expected bytes, a writer and a reader on a buffer, and the value the reader
// must give.
struct NumberCase {
    const char* name;
    Bytes bytes;
    std::function<void(ByteBuffer&)> write;
    std::function<double(ByteBuffer&)> read;
    double value;
};

}  // namespace

TEST(ByteBuffer, EveryNumberTypeWritesAndReadsItsBusLayoutInBothByteOrders) {
    // The bool argument true selects the swapped order, least significant byte first. Worked:
    // -123456789 is 0xF8A432EB in two's complement, written as F8 A4 32 EB, or EB 32 A4 F8
    // swapped. WriteUInt32 takes a double and rounds half to even, so 2.5 gives 2.
    const NumberCase cases[] = {
        {"byte", {0xA5}, [](ByteBuffer& b) { b.WriteByte(0xA5); }, [](ByteBuffer& b) { return b.ReadByte(); }, 165},
        {"uint16",
         {0x12, 0x34},
         [](ByteBuffer& b) { b.WriteUInt16(0x1234, false); },
         [](ByteBuffer& b) { return b.ReadUInt16(false); },
         4660},
        {"uint16 max",
         {0xFF, 0xFF},
         [](ByteBuffer& b) { b.WriteUInt16(65535, false); },
         [](ByteBuffer& b) { return b.ReadUInt16(false); },
         65535},
        {"uint16 swapped",
         {0x34, 0x12},
         [](ByteBuffer& b) { b.WriteUInt16(0x1234, true); },
         [](ByteBuffer& b) { return b.ReadUInt16(true); },
         4660},
        {"uint24",
         {0x12, 0x34, 0x56},
         [](ByteBuffer& b) { b.WriteUInt24(0x123456, false); },
         [](ByteBuffer& b) { return b.ReadUInt24(false); },
         0x123456},
        {"uint24 swapped",
         {0x56, 0x34, 0x12},
         [](ByteBuffer& b) { b.WriteUInt24(0x123456, true); },
         [](ByteBuffer& b) { return b.ReadUInt24(true); },
         0x123456},
        {"int16 negative",
         {0xFF, 0xFE},
         [](ByteBuffer& b) { b.WriteInt16(-2, false); },
         [](ByteBuffer& b) { return b.ReadInt16(false); },
         -2},
        {"int16 swapped",
         {0xFE, 0xFF},
         [](ByteBuffer& b) { b.WriteInt16(-2, true); },
         [](ByteBuffer& b) { return b.ReadInt16(true); },
         -2},
        {"int24 min",
         {0x80, 0x00, 0x00},
         [](ByteBuffer& b) { b.WriteInt24(-8388608); },
         [](ByteBuffer& b) { return b.ReadInt24(); },
         -8388608},
        {"int24 max",
         {0x7F, 0xFF, 0xFF},
         [](ByteBuffer& b) { b.WriteInt24(8388607); },
         [](ByteBuffer& b) { return b.ReadInt24(); },
         8388607},
        {"int24 -1",
         {0xFF, 0xFF, 0xFF},
         [](ByteBuffer& b) { b.WriteInt24(-1); },
         [](ByteBuffer& b) { return b.ReadInt24(); },
         -1},
        {"int32",
         {0xF8, 0xA4, 0x32, 0xEB},
         [](ByteBuffer& b) { b.WriteInt32(-123456789, false); },
         [](ByteBuffer& b) { return b.ReadInt32(false); },
         -123456789},
        {"int32 swapped",
         {0xEB, 0x32, 0xA4, 0xF8},
         [](ByteBuffer& b) { b.WriteInt32(-123456789, true); },
         [](ByteBuffer& b) { return b.ReadInt32(true); },
         -123456789},
        {"uint32 above Long",
         {0xB2, 0xD0, 0x5E, 0x00},
         [](ByteBuffer& b) { b.WriteUInt32(3000000000.0, false); },
         [](ByteBuffer& b) { return b.ReadUInt32(false); },
         3000000000.0},
        {"uint32 max swapped",
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](ByteBuffer& b) { b.WriteUInt32(4294967295.0, true); },
         [](ByteBuffer& b) { return b.ReadUInt32(true); },
         4294967295.0},
        {"uint32 rounds half to even",
         {0x00, 0x00, 0x00, 0x02},
         [](ByteBuffer& b) { b.WriteUInt32(2.5, false); },
         [](ByteBuffer& b) { return b.ReadUInt32(false); },
         2},
        {"float",
         {0x42, 0xF6, 0xE9, 0x79},
         [](ByteBuffer& b) { b.WriteFloat(123.456f); },
         [](ByteBuffer& b) { return b.ReadFloat(); },
         double(123.456f)},
        {"float negative",
         {0xC0, 0x20, 0x00, 0x00},
         [](ByteBuffer& b) { b.WriteFloat(-2.5f); },
         [](ByteBuffer& b) { return b.ReadFloat(); },
         -2.5},
    };
    // Each case writes into an empty buffer and checks bytes and position. It then reads from a
    // fresh buffer over the expected bytes, so writer and reader are checked apart from each
    // other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer out;
        c.write(out);
        EXPECT_EQ(out.Data(), c.bytes);
        EXPECT_EQ(out.Position(), int32_t(c.bytes.size()));

        ByteBuffer in(c.bytes);
        EXPECT_EQ(c.read(in), c.value);
        EXPECT_EQ(in.Position(), int32_t(c.bytes.size()));
    }
}

TEST(ByteBuffer, ValuesOutsideTheirRawTypeOverflow) {
    ByteBuffer b;
    // Each value lies just outside the range of its raw type, or is negative or NaN for the
    // unsigned 32-bit writer. For example, 8388608 is one above the largest 24-bit signed value,
    // 8388607.
    const std::function<void()> writes[] = {
        [&] { b.WriteUInt16(65536, false); },
        [&] { b.WriteUInt16(-1, false); },
        [&] { b.WriteUInt24(0x1000000, false); },
        [&] { b.WriteInt24(8388608); },
        [&] { b.WriteInt24(-8388609); },
        [&] { b.WriteUInt32(-1.0, false); },
        [&] { b.WriteUInt32(4294967296.0, false); },
        [&] { b.WriteUInt32(std::nan(""), false); },
    };
    for (const auto& w : writes) EXPECT_EQ(errorNumber(w), com::err::Overflow);
    EXPECT_EQ(b.Size(), 0) << "a refused value writes nothing";
}

TEST(ByteBuffer, WritersOverwriteExtendAndZeroFillGaps) {
    ByteBuffer b;
    // Positioning past the end is allowed, and the next write fills the gap with zeros. Writing
    // one byte at position 3 of an empty buffer therefore gives four bytes.
    b.Position(3);
    b.WriteByte(0x07);
    EXPECT_EQ(b.Data(), (Bytes{0x00, 0x00, 0x00, 0x07}));

    b.Position(1);
    b.WriteUInt16(0xABCD, false);
    EXPECT_EQ(b.Data(), (Bytes{0x00, 0xAB, 0xCD, 0x07})) << "overwriting inside does not grow the buffer";
    EXPECT_EQ(b.Position(), 3);

    b.Position(3);
    b.WriteUInt16(0x0102, false);
    EXPECT_EQ(b.Data(), (Bytes{0x00, 0xAB, 0xCD, 0x01, 0x02}));

    b.Data(Bytes{0x09});
    EXPECT_EQ(b.Position(), 0) << "loading data starts reading at the front";
    // A negative position is refused, unlike a position past the end.
    EXPECT_EQ(errorNumber([&] { b.Position(-1); }), com::err::InvalidProcedureCall);
}

TEST(ByteBuffer, ReadingPastTheEndRaisesAndKeepsThePosition) {
    ByteBuffer b(Bytes{0x01, 0x02});
    b.Position(1);
    // Starting at position 1 of two bytes, every read that needs more than one byte fails and
    // leaves the position where it was, so a later ReadByte still gets the second byte.
    const std::function<void()> reads[] = {
        [&] { b.ReadUInt16(false); }, [&] { b.ReadInt24(); },      [&] { b.ReadFloat(); },
        [&] { b.ReadBytes(2); },      [&] { b.ReadString(2, 1); }, [&] { b.ReadDateTime(1); },
    };
    for (const auto& r : reads) {
        EXPECT_EQ(errorNumber(r), com::err::SubscriptOutOfRange);
        EXPECT_EQ(b.Position(), 1);
    }
    EXPECT_EQ(b.ReadByte(), 0x02);
    EXPECT_EQ(errorNumber([&] { b.ReadByte(); }), com::err::SubscriptOutOfRange);

    // Setting a position past the end succeeds; only the read raises.
    b.Position(10);
    EXPECT_EQ(errorNumber([&] { b.ReadByte(); }), com::err::SubscriptOutOfRange);
}

TEST(ByteBuffer, PlainStringsAreWindows1252PaddedWithBlanksAndCut) {
    // Text is converted from UTF-8 to one byte per character, then padded with blanks up to count
    // or cut at count. In the third case, multibyte UTF-8 characters each become a single byte.
    struct Case {
        const char* text;
        int32_t count;
        Bytes bytes;
    } cases[] = {
        {"Abc", 6, {'A', 'b', 'c', ' ', ' ', ' '}},
        {"ABCDEFG", 4, {'A', 'B', 'C', 'D'}},
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC",
         7,
         {'G', 'r', 0xF6, 0xDF, 'e', ' ', 0x80}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ByteBuffer out;
        out.WriteString(c.text, c.count, PXKRT02::encoding::Windows1252);
        EXPECT_EQ(out.Data(), c.bytes);
    }

    // Reading with encoding 1 converts the bytes back to UTF-8 text.
    ByteBuffer in(Bytes{'G', 'r', 0xF6, 0xDF, 'e', ' ', 0x80, 'A', 'B', ' ', 0x00});
    EXPECT_EQ(in.ReadString(7, 1),
              "Gr\xC3\xB6\xC3\x9F"
              "e \xE2\x82\xAC");
    EXPECT_EQ(in.ReadString(4, 1), std::string("AB \0", 4)) << "padding and NULs are the caller's to strip";
}

// The five bytes Windows-1252 gives no character make a device text not convertible: reading it
// raises and reads nothing; no character is written as one of them.
TEST(ByteBuffer, Windows1252BytesWithoutACharacterAreNotConvertible) {
    for (const uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(static_cast<int>(byte));
        ByteBuffer in(Bytes{'A', byte, 'B'});
        EXPECT_EQ(errorNumber([&] { in.ReadString(3, PXKRT02::encoding::Windows1252); }), com::err::TypeMismatch);
        EXPECT_EQ(in.Position(), 0);
        ByteBuffer out;
        // The character of the same number (U+0081 ...) has no code: it is written as "?".
        out.WriteString(std::string("x\xC2") + static_cast<char>(byte), 2, PXKRT02::encoding::Windows1252);
        EXPECT_EQ(out.Data(), (Bytes{'x', '?'}));
    }
}

TEST(ByteBuffer, PackedStringsHoldFourCharactersInThreeBytes) {
    // Each character takes six bits, most significant first, and letters are upper-cased; blanks
    // pad. count is the number of bytes, and bits left after the last whole character are zero.
    // Three bytes therefore carry four characters, and text beyond them is dropped.
    struct Case {
        const char* text;
        int32_t count;
        Bytes bytes;
        const char* readBack;
    } cases[] = {
        // A=01 B=02 C=03 D=04: 000001 000010 000011 000100
        {"ABCD", 3, {0x04, 0x20, 0xC4}, "ABCD"},
        {"abcd", 3, {0x04, 0x20, 0xC4}, "ABCD"},
        // blanks pad: 000001 000010 100000 100000
        {"AB", 3, {0x04, 0x28, 0x20}, "AB  "},
        // digits keep their codes: '1'=110001 '2'=110010
        {"12", 3, {0xC7, 0x28, 0x20}, "12  "},
        // five bytes hold six characters and four zero bits
        {"ABCDEF", 5, {0x04, 0x20, 0xC4, 0x14, 0x60}, "ABCDEF"},
        {"ABCDEFGH", 3, {0x04, 0x20, 0xC4}, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ByteBuffer out;
        out.WriteString(c.text, c.count, PXKRT02::encoding::Packed6Bit);
        EXPECT_EQ(out.Data(), c.bytes);
        ByteBuffer in(c.bytes);
        EXPECT_EQ(in.ReadString(c.count, PXKRT02::encoding::Packed6Bit), c.readBack);
        EXPECT_EQ(in.Position(), c.count);
    }
    ByteBuffer b;
    EXPECT_EQ(errorNumber([&] { b.WriteString("x", 1, 2); }), com::err::InvalidProcedureCall);
}

TEST(ByteBuffer, DateFormat1IsSecondsSince1900AndABinaryFraction) {
    const double day2000 = 36526;  // 2000-01-01 on the OLE date scale
    // Worked: noon of 2000-01-01 is (36526.5 - 2) × 86400 = 3155716800 seconds after date 2.0,
    // which is 0xBC186AC0 in the first four bytes. The last four bytes are a binary fraction of a
    // second, so 0x80 there is half a second.
    struct Case {
        const char* name;
        double date;
        Bytes bytes;
    } cases[] = {
        {"epoch", 2.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"noon", day2000 + 0.5, {0xBC, 0x18, 0x6A, 0xC0, 0, 0, 0, 0}},
        {"half second", day2000 + 0.5 + 0.5 / 86400, {0xBC, 0x18, 0x6A, 0xC0, 0x80, 0, 0, 0}},
        {"last second", 49712 + (6 * 3600 + 28 * 60 + 15) / 86400.0, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer out;
        out.WriteDateTime(com::Date{c.date}, PXKRT02::DateFormatSeconds1900);
        EXPECT_EQ(out.Data(), c.bytes);
        ByteBuffer in(c.bytes);
        // Reading back goes through doubles, so the date is compared within 1e-9 days.
        EXPECT_NEAR(in.ReadDateTime(1).value, c.date, 1e-9);
    }
    // The writable range is what four unsigned second bytes hold: from date 2.0 up to 49712 plus
    // 6:28:15, since (49712 - 2) × 86400 + 23295 = 4294967295. Dates 1.0 and 49713 fall outside
    // this range, and format 2 is refused.
    ByteBuffer b;
    EXPECT_EQ(errorNumber([&] { b.WriteDateTime(com::Date{1.0}, 1); }), com::err::Overflow) << "before 1900";
    EXPECT_EQ(errorNumber([&] { b.WriteDateTime(com::Date{49713}, 1); }), com::err::Overflow) << "after 2036";
    EXPECT_EQ(errorNumber([&] { b.WriteDateTime(com::Date{day2000}, 2); }), com::err::InvalidProcedureCall);
    EXPECT_EQ(b.Size(), 0);
}

TEST(ByteBuffer, OctetStringsAreCutOrZeroPaddedToTheirCount) {
    ByteBuffer b;
    // Count 5 zero-pads three bytes to five, count 2 cuts to the first two, and -1 writes the
    // array whole, giving 1 2 3 0 0 4 5 7.
    b.WriteBytes({1, 2, 3}, 5);
    b.WriteBytes({4, 5, 6}, 2);
    b.WriteBytes({7}, -1);
    EXPECT_EQ(b.Data(), (Bytes{1, 2, 3, 0, 0, 4, 5, 7}));
    b.Position(3);
    EXPECT_EQ(b.ReadBytes(3), (Bytes{0, 0, 4}));
    // Reading zero bytes gives an empty array.
    EXPECT_EQ(b.ReadBytes(0), Bytes{});
}
