/*
 * Checks the conversion helpers case by case: hex text to and from byte arrays, bit strings and
 * bit-text lists, Variant equality, millisecond splitting and the last-match wildcard search. Each
 * test builds Variants with the helpers below, passes them through one function and compares the
 * result with literal expectations. Refused input is checked as a thrown com::Error, with the
 * error number where the test needs it. The equality tests run every pair in both orders. One of
 * them also checks 20000 seeded random number pairs against the rule that numbers are equal
 * exactly when their texts match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "core/Conversions.h"
#include "datamodel/ConversionsElement.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"

using com::Variant;
using namespace QDV730DTM;

namespace {

// Wraps a byte vector in a byte-array Variant. The equality cases rely on its lower bound being 0,
// unlike byteArrayFrom(1, ...).
Variant bytes(std::vector<uint8_t> b) { return Variant(std::move(b)); }

// Builds a byte array with a chosen lower bound, so the tests can show which functions ignore the
// bound (hex text) and which compare it (equality).
Variant byteArrayFrom(int32_t lowerBound, std::vector<uint8_t> b) {
    com::Array a;
    a.elementType = com::VarType::Byte;
    a.lowerBound = lowerBound;
    a.bytes = std::move(b);
    return Variant(std::move(a));
}

// Renders positions 0 to width-1 as '1' or '0' joined by '|', lowest bit first. For example,
// bits({0, 2}, 4) gives "1|0|1|0", the pattern of 5 in a 4-bit field.
std::string bits(std::initializer_list<int> set, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) {
        if (i) s += '|';
        s += std::find(set.begin(), set.end(), i) != set.end() ? '1' : '0';
    }
    return s;
}

}  // namespace

// Each byte becomes two upper-case digits, whatever the lower bound. Anything that is not a byte
// array gives "", including a Variant array that holds a byte.
TEST(HexText, BytesToUpperCaseHexAndNonBytesToEmpty) {
    EXPECT_EQ(ByteArrayToHexStr(bytes({0, 10, 255})), "000AFF");
    EXPECT_EQ(ByteArrayToHexStr(byteArrayFrom(1, {0xAB})), "AB");
    EXPECT_EQ(ByteArrayToHexStr(bytes({})), "");
    EXPECT_EQ(ByteArrayToHexStr(Variant("0A")), "");
    EXPECT_EQ(ByteArrayToHexStr(Variant(int32_t{10})), "");
    EXPECT_EQ(ByteArrayToHexStr(Variant::array(com::VarType::Variant, {Variant(uint8_t{1})})), "");
}

// Lower- and upper-case digits are both read, and the result is always zero-based. Converting back
// gives the upper-case form.
TEST(HexText, HexToBytesInEitherCaseFromIndexZero) {
    Variant v;
    HexStrToByteArray(v, "0a1B");
    ASSERT_TRUE(v.isByteArray());
    EXPECT_EQ(v.lbound(), 0);
    EXPECT_EQ(v.asBytes(), (std::vector<uint8_t>{10, 27}));
    EXPECT_EQ(ByteArrayToHexStr(v), "0A1B");
}

// Only whole bytes are an octet string: a text of another form is not convertible, raises Type
// mismatch and leaves the result as it was, so no caller takes a byte made up or a value of none.
TEST(HexText, OnlyWholeBytesAreRead) {
    // Both texts have 126 'A's. The first ends in one digit (127 digits, odd, refused), the second
    // in two (128 digits, giving 64 bytes). So length alone never makes a text acceptable.
    const std::string digits127 = std::string(126, 'A') + "7", digits128 = std::string(126, 'A') + "07";
    const struct {
        std::string text;
        size_t bytes;  // 0: refused
    } cases[] = {
        {"", 0},
        {"7", 0},
        {"07", 1},
        {"a0F", 0},
        {"a0F1", 2},
        {digits127, 0},
        {digits128, 64},
        {"0G", 0},
        {"zz", 0},
        {" 1", 0},
        {"1 ", 0},
        {"-1", 0},
        {"01+2", 0},
        {"0A 1B", 0},
        {"0A\t1B", 0},
        {"0x0A", 0},
        {"0A1B\n", 0},
        {"\xC3\xA9"
         "0A",
         0},
    };
    for (const auto& c : cases) {
        // Each case starts from a 16-bit integer 7, so a refusal can be shown to leave the
        // target's type untouched.
        Variant v(int16_t{7});
        if (c.bytes) {
            HexStrToByteArray(v, c.text);
            EXPECT_EQ(v.asBytes().size(), c.bytes) << c.text;
            // Accepted texts hold only hex digits, so the round trip must equal the input in upper
            // case.
            EXPECT_EQ(ByteArrayToHexStr(v), com::ucase(c.text)) << c.text;
            continue;
        }
        try {
            HexStrToByteArray(v, c.text);
            // Reached only if the conversion returns instead of throwing, which counts as a
            // failure for a refused text.
            ADD_FAILURE() << c.text;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), com::err::TypeMismatch) << c.text;
        }
        // VarType::Integer is the 16-bit kind the loop started with. A refused conversion must not
        // have replaced or emptied it.
        EXPECT_EQ(v.type(), com::VarType::Integer) << c.text;
    }
}

// The width follows the kind: 8 for a byte, 16 for a 16-bit integer, 32 for a 32-bit integer or a
// Double, and 8 per element for a byte array. Text, Single, Boolean and Empty give "".
TEST(BitList, WidthAndPatternByKind) {
    struct Case {
        const char* what;
        Variant value;
        std::string expected;
    };
    // All 32 positions set, shared by the -1 Long and the largest unsigned 32-bit Double.
    const std::string ones32 = bits({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
                                    32);
    // The Double 4294967295 (2^32 - 1) is read as unsigned, so all bits are set. 2^31 sets only
    // bit 31 rather than being limited to the signed range. In the byte array {1, 128}, the first
    // byte fills positions 0 to 7, so 128 in the second byte lands on position 15.
    const Case cases[] = {
        {"16-bit 5", Variant(int16_t{5}), bits({0, 2}, 16)},
        {"16-bit -1", Variant(int16_t{-1}), bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16)},
        {"32-bit -1", Variant(int32_t{-1}), ones32},
        {"double as unsigned 32-bit", Variant(4294967295.0), ones32},
        {"double 2^31", Variant(2147483648.0), bits({31}, 32)},
        {"byte 5", Variant(uint8_t{5}), bits({0, 2}, 8)},
        {"byte array 1,128", bytes({1, 128}), bits({0, 15}, 16)},
        {"text", Variant("5"), ""},
        {"single", Variant(5.0f), ""},
        {"boolean", Variant(true), ""},
        {"empty", Variant(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueToBitString(c.value), c.expected) << c.what;
}

// Only set bits that have an entry in the value list appear, as "n:text" joined by '|'. For
// example, byte 5 sets bits 0 and 2 and gives "0:Simulation|2:Fault". A set bit with no text is
// dropped, so byte 8 gives "".
TEST(BitList, SetBitsWithTextsAndEncodingRestored) {
    clsDataElement e;
    e.ValueList("0:Simulation|1:Local|2:Fault|31:Top");
    e.bBitEncoding(true);
    EXPECT_EQ(BitValueToValueList(Variant(uint8_t{5}), e), "0:Simulation|2:Fault");
    EXPECT_EQ(BitValueToValueList(Variant(uint8_t{8}), e), "");  // bit 3 has no text
    EXPECT_EQ(BitValueToValueList(Variant(4294967295.0), e), "0:Simulation|1:Local|2:Fault|31:Top");
    EXPECT_EQ(BitValueToValueList(Variant("5"), e), "");
    // The element's bit-encoding flag must still be on after all four calls.
    EXPECT_TRUE(e.bBitEncoding());
}

// Null equals only Null, and Empty equals neither 0 nor empty text. Numbers compare with numbers
// and with text that prints alike, while text compares case-sensitively. Infinity and NaN count as
// equal to each other but not to a number. Arrays need the same bounds; an Empty element matches a
// zero byte, and a Null element matches any value.
TEST(VariantEquality, RulesInOrder) {
    struct Case {
        const char* what;
        Variant a, b;
        bool equal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"Null and Null", Variant::null(), Variant::null(), true},
        {"Null and Empty", Variant::null(), Variant(), false},
        {"Empty and Empty", Variant(), Variant(), true},
        {"Empty and 0", Variant(), Variant(int16_t{0}), false},
        {"Empty and empty text", Variant(), Variant(""), false},
        {"1 and 1.0", Variant(int16_t{1}), Variant(1.0), true},
        {"Long 1 and text 1", Variant(int32_t{1}), Variant("1"), true},
        {"Single 0.1 and Double 0.1", Variant(0.1f), Variant(0.1), true},
        {"1 and 2", Variant(int32_t{1}), Variant(int32_t{2}), false},
        {"texts differing in case", Variant("Flow"), Variant("flow"), false},
        {"equal texts", Variant("Flow"), Variant("Flow"), true},
        {"infinity and NaN", Variant(inf), Variant(nan), true},
        {"infinity and a number", Variant(inf), Variant(1.0), false},
        {"same bytes, bounds 0-3 and 1-4", bytes({1, 2, 3, 4}), byteArrayFrom(1, {1, 2, 3, 4}), false},
        {"same bytes, same bounds", bytes({1, 2, 3, 4}), bytes({1, 2, 3, 4}), true},
        {"one byte differs", bytes({1, 2, 3, 4}), bytes({1, 2, 3, 5}), false},
        {"array and scalar", bytes({0}), Variant(uint8_t{0}), false},
        {"zero bytes and four Empty elements", bytes({0, 0, 0, 0}),
         Variant::array(com::VarType::Variant, {Variant(), Variant(), Variant(), Variant()}), true},
        {"non-zero byte and Empty elements", bytes({0, 1, 0, 0}),
         Variant::array(com::VarType::Variant, {Variant(), Variant(), Variant(), Variant()}), false},
        {"Null element never differs", Variant::array(com::VarType::Variant, {Variant::null(), Variant(int16_t{2})}),
         Variant::array(com::VarType::Variant, {Variant(int16_t{9}), Variant(int16_t{2})}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsVariantEqual(c.a, c.b), c.equal) << c.what;
        // Every rule must hold in both orders, so a check that looks only at the left operand's
        // type fails here.
        EXPECT_EQ(IsVariantEqual(c.b, c.a), c.equal) << c.what << " (swapped)";
    }
}

// Numbers are equal exactly when they print alike, also where a quick answer by value is
// tempting: values a rounding apart, a Single beside an integer it prints differently from.
TEST(VariantEquality, NumbersAreEqualExactlyWhenTheyPrintAlike) {
    // Each case is run both ways, as in the table above. "16777216f" and "16777218f" print alike
    // as Singles and so count as equal. "0.1f" beside its exact Double prints differently and so
    // is unequal.
    struct Case {
        const char* what;
        Variant a, b;
        bool equal;
    };
    const double tenth = 0.1;
    const Case cases[] = {
        {"Doubles one step apart, same text", Variant(tenth), Variant(std::nextafter(tenth, 1.0)), true},
        {"Singles one step apart, same text", Variant(16777216.0f), Variant(16777218.0f), true},
        {"Long beside a Single printed with an exponent", Variant(int32_t{12345678}), Variant(12345678.0f), false},
        {"Long beside a Single printed in full", Variant(int32_t{1234567}), Variant(1234567.0f), true},
        {"negative and positive zero", Variant(-0.0), Variant(int16_t{0}), true},
        {"Single beside the Double of its exact value", Variant(0.1f), Variant(static_cast<double>(0.1f)), false},
        {"Byte and Long", Variant(uint8_t{200}), Variant(int32_t{200}), true},
        {"Double and Long of the largest Long", Variant(2147483647.0), Variant(int32_t{2147483647}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsVariantEqual(c.a, c.b), c.equal) << c.what;
        EXPECT_EQ(IsVariantEqual(c.b, c.a), c.equal) << c.what << " (swapped)";
    }

    // Pairs of every plain number kind around the same values, against the texts themselves.
    std::mt19937 random(7);
    // Kind 0 is a 16-bit integer, 1 a 32-bit integer, 2 a Single and 3 a Double. The value is
    // rounded and clamped to each integer range first, so the cast never leaves the type's range.
    auto ofKind = [](int kind, double v) {
        switch (kind) {
            case 0:
                return Variant(static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0)));
            case 1:
                return Variant(static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0)));
            case 2:
                return Variant(static_cast<float>(v));
            default:
                return Variant(v);
        }
    };
    // Relative offsets from none up to one part in a thousand. Some keep both values printing
    // alike and others separate them.
    const double nudges[] = {0, 1e-16, 1e-15, 1e-14, 4e-14, 1e-13, 1e-8, 1e-7, 4e-7, 1e-6, 4e-6, 1e-5, 1e-3};
    std::uniform_int_distribution<int> exponent(-12, 12), kind(0, 3), nudge(0, std::size(nudges) - 1);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        // The mantissa lies in [-10, 10) and the exponent in -12 to 12, so magnitudes run from
        // about 1e-12 to 1e13. The integer kinds clamp at the large end.
        const double base = mantissa(random) * std::pow(10.0, exponent(random));
        // Odd iterations nudge upward and even ones downward. For example, a nudge of 1e-7 on 5.0
        // gives 5.0000005.
        const double other = base * (1 + (i % 2 ? 1 : -1) * nudges[nudge(random)]);
        const Variant a = ofKind(kind(random), base), b = ofKind(kind(random), other);
        // The oracle is the texts themselves: equality must agree with comparing toString. The
        // message names both texts and kinds, and ASSERT stops at the first mismatch.
        ASSERT_EQ(IsVariantEqual(a, b), a.toString() == b.toString())
            << a.toString() << " (" << com::typeName(a) << ") and " << b.toString() << " (" << com::typeName(b) << ")";
    }
}

// An array element that is itself an array raises, even when a value is compared with itself.
TEST(VariantEquality, NestedArraysRaise) {
    const Variant inner = bytes({1});
    const Variant a = Variant::array(com::VarType::Variant, {inner});
    EXPECT_THROW(IsVariantEqual(a, a), com::Error);
}

// The outputs start at -1 to prove every one is written. 3723999 ms splits into 1 h, 2 min, 3 s,
// and the leftover 999 ms is dropped.
TEST(MillisecondSplit, DropsTheRemainingMilliseconds) {
    int16_t h = -1, m = -1, s = -1;
    MsToHourMinSec(3600000 + 2 * 60000 + 3999, h, m, s);
    EXPECT_EQ((std::array<int16_t, 3>{h, m, s}), (std::array<int16_t, 3>{1, 2, 3}));
    MsToHourMinSec(999, h, m, s);
    EXPECT_EQ((std::array<int16_t, 3>{h, m, s}), (std::array<int16_t, 3>{0, 0, 0}));
}

// The result is the 1-based start of the last match, or 0 when nothing matches or the pattern is
// empty. For example, the last date in the version text starts at character 23. Compare mode 0 is
// case-sensitive, so "b" finds 2; mode 1 ignores case, so "b" or "B" finds 5.
TEST(WildcardSearch, LastMatchStart) {
    struct Case {
        const char* text;
        const char* pattern;
        int32_t compare;
        int32_t expected;
    };
    const Case cases[] = {
        {"AI12", "#", 0, 4},
        {"TabStrip", "#", 0, 0},
        {"", "#", 0, 0},
        {"AI12", "", 0, 0},
        {"V1.0 2004-03-01 build 2005-11-30 x", "####-##-##", 0, 23},
        {"abcABC", "b", 0, 2},
        {"abcABC", "b", 1, 5},
        {"abcABC", "B", 1, 5},
        {"a1b2c", "[!0-9]", 0, 5},
        {"a1b2c", "[0-9]?", 0, 4},
        {"x-y", "[-]", 0, 2},
        {"ab*cd", "b?c", 0, 2},
        {"äö7ü", "#", 0, 3},  // positions count characters, not bytes
    };
    // The other pattern forms checked: "[!...]" negates a class, "?" matches any one character
    // including '*', and "[-]" matches a literal hyphen.
    for (const auto& c : cases)
        EXPECT_EQ(FindLastLike(c.text, c.pattern, c.compare), c.expected) << c.text << " / " << c.pattern;
}

// A '[' with no closing ']' is refused with com::Error rather than read literally.
TEST(WildcardSearch, UnclosedBracketIsAnInvalidPattern) { EXPECT_THROW(FindLastLike("abc", "[ab", 0), com::Error); }
