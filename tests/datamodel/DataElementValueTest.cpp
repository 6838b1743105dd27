/*
 * Checks how clsDataElement turns input into a value of its declared type, and how it judges a
 * value against its ranges, the type's limits and unit conversion. Further tests cover how it
 * decides a value has changed against its reference values, how it reads its value lists, and how
 * it finds its enclosing record. Most tests build an element through the element helper, which
 * sets only the value type and length. Each test then feeds one method a table of rows, and each
 * row names an input and the result expected. Results are compared with same, so the tables tell a
 * Single from a Double of equal value and Empty from Null.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/com/TextLocale.h"
#include "tests/support/FakeContext.h"
#include "tests/support/VariantKinds.h"

using namespace QDV730DTM;
using com::Variant;
using com::VarType;

namespace {

using namespace varkind;

// A new fake context for each call keeps each range check independent of the others.
std::shared_ptr<fake::Context> newContext() { return std::make_shared<fake::Context>(); }

// A length of -1 matches a new element's own default; the string cases pass a length of their own.
clsDataElement element(int32_t valueType, int32_t length = -1) {
    clsDataElement e;
    e.ValueType(valueType);
    e.ValueTypeLength(length);
    return e;
}

}  // namespace

// --- typed values ----------------------------------------------------------------------------------

TEST(DataElementTypedValue, ConvertsEachValueTypeAndKindOfInput) {
    // In the expected column, Null marks input the type cannot hold. Empty input stays Empty, and
    // a Node element yields Empty for any input. Reading the rows: L(300) as Unsigned8 gives Null
    // rather than being clipped, D(2.5) as Integer32 becomes 2, Unsigned32 comes back as a Double
    // and Unsigned16 as a Long.
    const struct {
        int32_t type;
        Variant input;
        Variant expected;  // Null: no valid value
    } cases[] = {
        {vt::Float, T("12.5"), S(12.5f)},
        {vt::Float, T("0.1"), S(0.1f)},  // a Single, not the Double 0.1
        {vt::Double, T("0.1"), D(0.1)},
        {vt::Float, D(2.5), S(2.5f)},
        {vt::Float, T("12.5abc"), Variant::null()},  // a text with a point is read whole or not at all
        {vt::Float, T("1e39"), Variant::null()},     // too large for a Single
        {vt::Double, T("1e39"), D(1e39)},
        {vt::Float, T("abc"), Variant::null()},
        {vt::Unsigned8, L(200), Variant(uint8_t{200})},
        {vt::Unsigned8, L(300), Variant::null()},
        {vt::Unsigned8, T("abc"), Variant::null()},
        {vt::Unsigned16, T("65535"), L(65535)},
        {vt::Integer16, T("-5"), I(-5)},
        {vt::Integer16, L(40000), Variant::null()},
        {vt::Integer32, D(2.5), L(2)},  // rounds half to even
        {vt::Unsigned32, T("4294967295"), D(4294967295.0)},
        {vt::Boolean, T("True"), Variant(true)},
        {vt::VisibleString, L(5), T("5")},
        {vt::OctetString, T("0a1B"), Variant(std::vector<uint8_t>{0x0A, 0x1B})},
        {vt::OctetString, Variant(std::vector<uint8_t>{1, 2}), Variant(std::vector<uint8_t>{1, 2})},
        {vt::OctetString, T("zz"), Variant::null()},
        {vt::OctetString, L(5), Variant::null()},
        {vt::Node, L(5), Variant()},
        {99, L(5), Variant::null()},
        {vt::Unsigned8, Variant(), Variant()},
        {vt::Unsigned8, Variant::null(), Variant::null()},
    };
    for (const auto& c : cases) {
        const Variant got = element(c.type).GetTypedValue(c.input);
        EXPECT_TRUE(got.same(c.expected))
            << "type " << c.type << " input " << typeName(c.input) << " "
            << (c.input.isString() ? c.input.asString() : "") << ": got " << typeName(got);
    }
    // A DateTime text yields a Date variant; only its type is checked, not the instant.
    EXPECT_EQ(VarType::Date, element(vt::DateTime).GetTypedValue(T("2024-02-29 12:30:00")).type());
}

// Group separators count only between groups of three digits, in fields of every numeric type:
// "1,5" is no 15 and "1,234.5" no 1.
TEST(DataElementTypedValue, ATypedNumberIsWhatAPersonReadsInIt) {
    const Variant none = Variant::null();
    // Each row holds one expected result per type, and none stands for Null. "1,500" fits every
    // type but Unsigned8, whose limit is 255. "1,234.5" has a fraction, so only Float, Double and
    // Decimal take it. "2,000,000" is too large for Unsigned8 and Integer16. Texts that break the
    // groups-of-three rule are refused by every type.
    const struct {
        const char* text;
        Variant u8, u16, u24, i16, i24, i32, u32, f, d, dec;
    } cases[] = {
        {"1,500", none, L(1500), L(1500), I(1500), L(1500), L(1500), D(1500), S(1500), D(1500),
         Variant(com::Decimal{1500, 0})},
        {"1,234.5", none, none, none, none, none, none, none, S(1234.5f), D(1234.5), Variant(com::Decimal{12345, 1})},
        {"2,000,000", none, L(2000000), L(2000000), none, L(2000000), L(2000000), D(2e6), S(2e6f), D(2e6),
         Variant(com::Decimal{2000000, 0})},
        {"-1,000", none, L(-1000), L(-1000), I(-1000), L(-1000), L(-1000), D(-1000), S(-1000), D(-1000),
         Variant(com::Decimal{-1000, 0})},
        {"1,5", none, none, none, none, none, none, none, none, none, none},
        {"12,34", none, none, none, none, none, none, none, none, none, none},
        {"1,5.5", none, none, none, none, none, none, none, none, none, none},
        {"1,5000", none, none, none, none, none, none, none, none, none, none},
        {"1,500,", none, none, none, none, none, none, none, none, none, none},
        {"1.5x", none, none, none, none, none, none, none, none, none, none},
    };
    for (const auto& c : cases) {
        // Pairs each type with its column of the row, so one inner loop covers all ten types.
        const std::pair<int32_t, const Variant*> byType[] = {
            {vt::Unsigned8, &c.u8},  {vt::Unsigned16, &c.u16}, {vt::Unsigned24, &c.u24}, {vt::Integer16, &c.i16},
            {vt::Integer24, &c.i24}, {vt::Integer32, &c.i32},  {vt::Unsigned32, &c.u32}, {vt::Float, &c.f},
            {vt::Double, &c.d},      {vt::Decimal, &c.dec}};
        for (const auto& [type, expected] : byType) {
            const Variant got = element(type).GetTypedValue(T(c.text));
            EXPECT_TRUE(got.same(*expected)) << c.text << " as type " << type << ": got " << typeName(got) << " "
                                             << (got.isNull() ? "" : got.toString());
        }
    }
}

// A number the type cannot hold as typed is refused with its reason, never rounded: a fraction in
// a whole-number type, a value too small for the type; forms no person reads as a number (the
// conversions' &H literal and D exponent) are no number. Blanks, a sign, an e exponent and groups
// of three are read.
TEST(DataElementTypedValue, ANumberTheTypeCannotHoldAsTypedIsRefused) {
    using N = EnteredNumber;
    // The three verdicts are ReadEnteredNumber's answers for the text read as a whole number, a
    // Float and a Double, and value is what a Taken reading yields. For example, 1e-50 is Taken as
    // a Double, OutOfRange as a Float and NotWhole as a whole number. 1e-400 is out of range even
    // for a Double, while 0e-400 is a plain zero.
    const struct {
        const char* text;
        N whole, single, real;  // as a whole number, a Float, a Double
        double value;           // where taken
    } cases[] = {
        {"2.5", N::NotWhole, N::Taken, N::Taken, 2.5},
        {"17.5", N::NotWhole, N::Taken, N::Taken, 17.5},
        {"-0.5", N::NotWhole, N::Taken, N::Taken, -0.5},
        {"1,234.5", N::NotWhole, N::Taken, N::Taken, 1234.5},
        {"&H10", N::Unreadable, N::Unreadable, N::Unreadable, 0},
        {"&O17", N::Unreadable, N::Unreadable, N::Unreadable, 0},
        {"1d3", N::Unreadable, N::Unreadable, N::Unreadable, 0},
        {"1e-400", N::NotWhole, N::OutOfRange, N::OutOfRange, 0},
        {"-1e-400", N::NotWhole, N::OutOfRange, N::OutOfRange, 0},
        {"1e-50", N::NotWhole, N::OutOfRange, N::Taken, 1e-50},  // below a Single's smallest
        {"1e400", N::OutOfRange, N::OutOfRange, N::OutOfRange, 0},
        {"1e3", N::Taken, N::Taken, N::Taken, 1000},
        {"1.5e1", N::Taken, N::Taken, N::Taken, 15},
        {"2.0", N::Taken, N::Taken, N::Taken, 2},
        {"1,000", N::Taken, N::Taken, N::Taken, 1000},
        {"-0", N::Taken, N::Taken, N::Taken, 0},
        {" 5 ", N::Taken, N::Taken, N::Taken, 5},
        {"+5", N::Taken, N::Taken, N::Taken, 5},
        {"0e-400", N::Taken, N::Taken, N::Taken, 0},
    };
    // The test applies these limits itself: a reading that ReadEnteredNumber takes must still give
    // Null from GetTypedValue when it lies outside them. "1,000" as Unsigned8, for instance, is
    // Taken, but 1000 exceeds 255.
    const struct {
        int32_t type;
        double min, max;
    } types[] = {
        {vt::Unsigned8, 0, 255},         {vt::Unsigned16, 0, 65535},         {vt::Unsigned24, 0, 16777215},
        {vt::Integer16, -32768, 32767},  {vt::Integer24, -8388608, 8388607}, {vt::Integer32, -2147483648.0, 2147483647},
        {vt::Unsigned32, 0, 4294967295}, {vt::Float, -3.4e38, 3.4e38},       {vt::Double, -1.7e308, 1.7e308},
    };
    for (const auto& c : cases)
        for (const auto& t : types) {
            SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(t.type));
            // Float rows use the single column, Double rows the real column, and every integer
            // type the whole column.
            const N expected = t.type == vt::Float ? c.single : t.type == vt::Double ? c.real : c.whole;
            double read = 0;
            // The verdict is checked directly, and GetTypedValue on the same text must agree with
            // it.
            EXPECT_EQ(ReadEnteredNumber(t.type, c.text, read), expected);
            const Variant got = element(t.type).GetTypedValue(T(c.text));
            if (expected != N::Taken || c.value < t.min || c.value > t.max) {
                EXPECT_TRUE(got.isNull()) << typeName(got);
                continue;
            }
            ASSERT_FALSE(got.isNull());
            // A Float result is compared with the value after a round trip through float, so the
            // check asks no more precision than a Single holds.
            EXPECT_EQ(got.toDouble(), t.type == vt::Float ? static_cast<double>(static_cast<float>(c.value)) : c.value);
            if (c.value == 0) {
                EXPECT_FALSE(std::signbit(got.toDouble()));  // "-0": no signed zero on the bus
            }
        }
}

// Under a locale with a comma decimal and a point group separator, a point still acts as the
// decimal point when it reads the whole text, and a comma then acts as the decimal point too.
TEST(DataElementTypedValue, PointIsADecimalPointInEveryLocale) {
    com::TextLocale comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    com::TextLocaleGuard guard(comma);
    EXPECT_TRUE(element(vt::Float).GetTypedValue(T("12.5")).same(S(12.5f)));
    EXPECT_TRUE(element(vt::Float).GetTypedValue(T("1,5")).same(S(1.5f)));
    EXPECT_TRUE(element(vt::Double).GetTypedValue(T("1,5")).same(D(1.5)));
    // A text the point does not read whole is read in the locale's form, or not at all.
    EXPECT_TRUE(element(vt::Double).GetTypedValue(T("1.234,5")).same(D(1234.5)));
    EXPECT_TRUE(element(vt::Double).GetTypedValue(T("1,234.5")).isNull());
    // For a whole-number type the point reading 1.5 is not whole, so the locale reads the point as
    // a group separator and gives 1500.
    EXPECT_TRUE(element(vt::Integer32).GetTypedValue(T("1.500")).same(L(1500)));
}

// No locale guard applies here, so the point is the decimal point and "1,5" breaks the grouping
// rule instead of becoming 1.5.
TEST(DataElementTypedValue, CommaIsNoDecimalPointWhereThePointIs) {
    const Variant v = element(vt::Float).GetTypedValue(T("1,5"));
    EXPECT_FALSE(v.same(S(1.5f)));
}

// --- ranges and input errors -------------------------------------------------------------------------

TEST(DataElementRanges, SetRangeGrowsRemovesAndShifts) {
    clsDataElement e = element(vt::Unsigned8);
    Variant lo, hi;
    // Setting index 2 on an element without ranges leaves index 0 empty. GetRange on an empty
    // index returns false and empties both bounds.
    e.SetRange(2, L(1), L(2));
    EXPECT_FALSE(e.GetRange(0, lo, hi));
    EXPECT_TRUE(lo.isEmpty() && hi.isEmpty());
    EXPECT_TRUE(e.GetRange(2, lo, hi));
    EXPECT_EQ(0, e.CalcParamErrorFlags(nullptr, L(200)));  // range 0 is empty: no ranges at all

    clsDataElement r = element(vt::Unsigned8);
    r.SetRange(0, L(0), L(10));
    r.SetRange(1, L(20), L(30));
    r.SetRange(0, Variant(), Variant());  // removes range 0, range 1 moves down
    EXPECT_TRUE(r.GetRange(0, lo, hi));
    EXPECT_TRUE(lo.same(L(20)) && hi.same(L(30)));
    EXPECT_FALSE(r.GetRange(1, lo, hi));
    // Negative indices are refused for reading, and setting index -1 adds no range.
    EXPECT_FALSE(r.GetRange(-1, lo, hi));
    r.SetRange(-1, L(0), L(1));
    EXPECT_FALSE(r.GetRange(-1, lo, hi));
}

TEST(DataElementRanges, InputErrorCodes) {
    struct Range {
        Variant lo, hi;
    };
    // Ranges are set from index 0 upward; the temperature rows show they are given in initUnit
    // while the value is in transientUnit. 212 in unit 1002 converts to 100 in unit 1001 and lies
    // within 0..100, but 213 does not. Type limits apply to the value as entered: 300 is too large
    // for Unsigned8 before any conversion. With unit 1998 nothing converts, so 150 falls outside
    // 0..100.
    const struct Case {
        const char* what;
        int32_t type;
        int32_t length;
        std::vector<Range> ranges;
        int32_t transientUnit, initUnit;
        Variant value;
        int32_t expected;
    } cases[] = {
        {"second range holds it", vt::Unsigned8, -1, {{L(0), L(10)}, {L(20), L(30)}}, 0, 0, L(25), 0},
        {"between the ranges", vt::Unsigned8, -1, {{L(0), L(10)}, {L(20), L(30)}}, 0, 0, L(15), ie::OutOfRange},
        {"open lower bound", vt::Integer16, -1, {{Variant(), L(10)}}, 0, 0, L(-30000), 0},
        {"type limit of unsigned 8", vt::Unsigned8, -1, {}, 0, 0, L(300), ie::OutOfRange},
        {"type limit of integer 16", vt::Integer16, -1, {}, 0, 0, L(-32769), ie::OutOfRange},
        {"type limit of unsigned 24", vt::Unsigned24, -1, {}, 0, 0, L(16777216), ie::OutOfRange},
        {"type limit of unsigned 32", vt::Unsigned32, -1, {}, 0, 0, D(4294967296.0), ie::OutOfRange},
        {"unsigned 32 at its limit", vt::Unsigned32, -1, {}, 0, 0, D(4294967295.0), 0},
        {"no number", vt::Unsigned8, -1, {}, 0, 0, T("abc"), ie::NotValid},
        {"Null", vt::Unsigned8, -1, {}, 0, 0, Variant::null(), ie::NotValid},
        {"numeric text", vt::Unsigned8, -1, {{L(0), L(10)}}, 0, 0, T("7"), 0},
        {"octet strings are not checked", vt::OctetString, 2, {}, 0, 0, T("zz"), 0},
        {"nodes are not checked", vt::Node, -1, {}, 0, 0, Variant::null(), 0},
        {"text too long", vt::VisibleString, 8, {}, 0, 0, T("123456789"), ie::TooLong},
        {"characters, not bytes", vt::VisibleString, 8, {}, 0, 0, T("äöüäöüäö"), 0},
        {"tab outside 32..126", vt::VisibleString, 8, {{L(32), L(126)}}, 0, 0, T("a\tb"), ie::CharNotAllowed},
        {"ä is 228 in the code page", vt::VisibleString, 8, {{L(32), L(126)}}, 0, 0, T("ä"), ie::CharNotAllowed},
        {"plain text", vt::VisibleString, 8, {{L(32), L(126)}}, 0, 0, T("abc"), 0},
        {"infinity is no value",
         vt::Float,
         -1,
         {{L(0), L(1)}},
         0,
         0,
         S(std::numeric_limits<float>::infinity()),
         ie::NotValid},
        {"212 °F is 100 °C", vt::Float, -1, {{L(0), L(100)}}, 1002, 1001, D(212), 0},
        {"213 °F is above 100 °C", vt::Float, -1, {{L(0), L(100)}}, 1002, 1001, D(213), ie::OutOfRange},
        {"limits on the value as entered", vt::Unsigned8, -1, {{L(0), L(200)}}, 1002, 1001, L(300), ie::OutOfRange},
        {"unit Unknown is not converted", vt::Float, -1, {{L(0), L(100)}}, 1998, 1001, D(150), ie::OutOfRange},
        {"between quantities nothing converts", vt::Float, -1, {{L(0), L(10)}}, 1349, 1324, D(5), 0},
        {"single value at a double bound", vt::Float, -1, {{L(0), D(0.1)}}, 0, 0, S(0.1f), 0},
        {"single value just above", vt::Float, -1, {{L(0), D(0.1)}}, 0, 0, S(0.1000001f), ie::OutOfRange},
        {"double elements compare exactly", vt::Double, -1, {{L(0), D(0.1)}}, 0, 0, S(0.1f), ie::OutOfRange},
    };
    for (const auto& c : cases) {
        clsDataElement e = element(c.type, c.length);
        for (size_t i = 0; i < c.ranges.size(); ++i)
            e.SetRange(static_cast<int32_t>(i), c.ranges[i].lo, c.ranges[i].hi);
        e.nTransientUnit(c.transientUnit);
        e.nInitUnit(c.initUnit);
        // A Float element compares at single precision, so S(0.1f) meets the bound D(0.1). A
        // Double element compares exactly, and there the same Single exceeds 0.1.
        EXPECT_EQ(c.expected, e.CalcParamErrorFlags(newContext(), c.value)) << c.what;
    }
}

// A float the device or a project gives is held up to the largest single; a typed or document number
// keeps the type's limits. Infinity and NaN are no value from anywhere; the element's ranges hold for all.
TEST(DataElementRanges, AHeldFloatIsAnyFiniteSingleAnEnteredOneKeepsTheTypesLimits) {
    using Origin = clsDataElement::ValueOrigin;
    // Builds a Single from its raw IEEE 754 bit pattern, so the rows can name the largest finite
    // single and its neighbours exactly.
    const auto bits = [](uint32_t b) { return S(std::bit_cast<float>(b)); };
    // entered is the code expected for Origin::Entered and held the code for Origin::Held; the
    // range and units are optional. The largest single fails when entered but passes when held,
    // and the pattern labelled the type's limit passes both. Adding the range 0..100 makes the
    // held value fail too. Units 1322 and 1324 without a range leave the held value passing.
    const struct Case {
        const char* what;
        Variant value;
        int32_t entered, held;
        std::optional<std::pair<double, double>> range = std::nullopt;
        int32_t transientUnit = 0, initUnit = 0;
    } cases[] = {
        {"the largest single", bits(0x7F7FFFFF), ie::OutOfRange, 0},
        {"the one below it", bits(0x7F7FFFFE), ie::OutOfRange, 0},
        {"the type's limit", bits(0x7F7FFFFD), 0, 0},
        {"the most negative single", bits(0xFF7FFFFF), ie::OutOfRange, 0},
        {"infinity", bits(0x7F800000), ie::NotValid, ie::NotValid},
        {"minus infinity", bits(0xFF800000), ie::NotValid, ie::NotValid},
        {"NaN", bits(0x7FC00000), ie::NotValid, ie::NotValid},
        {"a double beyond every single", D(3.5e38), ie::OutOfRange, ie::OutOfRange},
        {"the element's range", bits(0x7F7FFFFF), ie::OutOfRange, ie::OutOfRange, std::pair{0.0, 100.0}},
        {"no range to convert for", bits(0x7F7FFFFF), ie::OutOfRange, 0, std::nullopt, 1322, 1324},
    };
    for (const auto& c : cases) {
        clsDataElement e = element(vt::Float);
        if (c.range) e.SetRange(0, D(c.range->first), D(c.range->second));
        e.nTransientUnit(c.transientUnit);
        e.nInitUnit(c.initUnit);
        EXPECT_EQ(c.entered, e.CalcParamErrorFlags(newContext(), c.value, Origin::Entered)) << c.what;
        EXPECT_EQ(c.held, e.CalcParamErrorFlags(newContext(), c.value, Origin::Held)) << c.what;
    }
}

// --- changed against the reference value ------------------------------------------------------------

TEST(DataElementStatus, ChangedAgainstPersistentThenDeviceThenInitialValue) {
    // Rows trace the reference order: the persistent value is used if set, else the device value,
    // else the initial value. In "persistent differs" the value equals the device value, yet it
    // counts as Changed because the persistent 7 is the reference.
    const struct Case {
        const char* what;
        Variant persistent, device, initial;
        int32_t persistentUnit, deviceUnit, initUnit, transientUnit;
        Variant value;
        int32_t expected;
    } cases[] = {
        {"equals initial", {}, {}, L(5), 0, 0, 1088, 1088, L(5), 0},
        {"initial in another unit", {}, {}, L(5), 0, 0, 1088, 1094, L(5), sf::Changed},
        {"equal by text", {}, {}, D(1), 0, 0, 0, 0, I(1), 0},
        {"device first", {}, L(6), L(5), 0, 0, 0, 0, L(6), 0},
        {"device differs", {}, L(6), L(5), 0, 0, 0, 0, L(5), sf::Changed},
        {"device with a DTM-own unit", {}, L(6), L(5), 0, 950, 0, 1088, L(6), 0},
        {"device in another profile unit", {}, L(6), L(5), 0, 1094, 0, 1088, L(6), sf::Changed},
        {"persistent before device", L(7), L(6), L(5), 1088, 0, 0, 1088, L(7), 0},
        {"persistent differs", L(7), L(6), L(5), 0, 0, 0, 0, L(6), sf::Changed},
        {"Empty against 0", {}, {}, L(0), 0, 0, 0, 0, Variant(), sf::Changed},
    };
    for (const auto& c : cases) {
        clsDataElement e = element(vt::Integer32);
        e.PersistentValue(c.persistent);
        e.DeviceValue(c.device);
        e.InitialValue(c.initial);
        e.nPersistentUnit(c.persistentUnit);
        e.nDeviceUnit(c.deviceUnit);
        e.nInitUnit(c.initUnit);
        e.nTransientUnit(c.transientUnit);
        // A null context is enough here, since no case needs a lookup.
        EXPECT_EQ(c.expected, e.CalcParamStatusFlags(nullptr, c.value)) << c.what;
    }
    // A Node element is never reported as changed.
    EXPECT_EQ(0, element(vt::Node).CalcParamStatusFlags(nullptr, L(1)));
}

// --- value lists --------------------------------------------------------------------------------------

TEST(DataElementValueList, LooksUpEntriesAndCheckLists) {
    clsDataElement e = element(vt::Unsigned8);
    // Entries are key:text pairs joined by "|", and the text after the first ":" is kept whole. An
    // entry without ":" is skipped. "2:" has empty text, which reads the same as the missing key
    // 3.
    e.ValueList("0:off|1:on: really|x:odd|skipped|2:");
    EXPECT_EQ("off", e.GetStrValueFromIdxList(0));
    EXPECT_EQ("on: really", e.GetStrValueFromIdxList(1));  // the text may hold ":"
    EXPECT_EQ("odd", e.GetStrValueFromIdxList(-1));        // an unreadable number counts as -1
    EXPECT_EQ("", e.GetStrValueFromIdxList(2));
    EXPECT_EQ("", e.GetStrValueFromIdxList(3));

    clsDataElement bits = element(vt::Unsigned8);
    bits.ValueList("0:first|1:second|none:nothing");
    // With bit encoding the index is a bit set and each key is a bit number. Entries are listed in
    // list order and marked [x] when their bit is set, so 2 checks only "second" and 3 checks
    // both. The entry "none" is left out of the output.
    bits.bBitEncoding(true);
    EXPECT_EQ("[ ] first, [x] second", bits.GetStrValueFromIdxList(2));
    EXPECT_EQ("[x] first, [x] second", bits.GetStrValueFromIdxList(3));

    clsDataElement high = element(vt::Unsigned32);
    high.ValueList("31:top|0:low");
    high.bBitEncoding(true);
    // Bit 31 is reached through the sign bit of the int32_t index.
    EXPECT_EQ("[x] top, [ ] low", high.GetStrValueFromIdxList(static_cast<int32_t>(0x80000000)));

    clsDataElement cmd = element(vt::Unsigned8);
    cmd.bBitEncoding(true);
    // Command errors are looked up by plain key even though bit encoding is on.
    cmd.CmdErrList("0:ok|3:busy");
    EXPECT_EQ("busy", cmd.GetStrCommandErrorFromIndex(3));  // never a check list
    EXPECT_EQ("", cmd.GetStrCommandErrorFromIndex(1));
}

TEST(DataElementValueList, ReplacesOnlyTheTextOfTheFirstMatchingEntry) {
    clsDataElement e = element(vt::Unsigned8);
    e.ValueList("0:a|11:b|1:c|1:d");
    // Only the first entry whose key is exactly 1 changes: "11" does not match and the later "1:d"
    // stays. A key that no entry has changes nothing.
    e.SetStrValueFromIdxList(1, "new");
    EXPECT_EQ("0:a|11:b|1:new|1:d", e.ValueList());
    e.SetStrValueFromIdxList(5, "x");
    EXPECT_EQ("0:a|11:b|1:new|1:d", e.ValueList());
}

// ReplaceValueListEntries turns the key "none" into the element's bit width. That is 8 for
// Unsigned8, 16 for the 16-bit types, 32 for Unsigned24 and Integer32, and eight per byte of
// length for OctetString, so 3 bytes give 24. Float keeps "none".
TEST(DataElementValueList, NoneKeyBecomesTheBitWidth) {
    const struct {
        int32_t type;
        int32_t length;
        const char* expected;
    } cases[] = {
        {vt::Unsigned8, -1, "0:a|8:none"},   {vt::Unsigned16, -1, "0:a|16:none"}, {vt::Integer16, -1, "0:a|16:none"},
        {vt::Unsigned24, -1, "0:a|32:none"}, {vt::Integer32, -1, "0:a|32:none"},  {vt::OctetString, 3, "0:a|24:none"},
        {vt::Float, -1, "0:a|none:none"},
    };
    for (const auto& c : cases) {
        clsDataElement e = element(c.type, c.length);
        e.ValueList("0:a|none:none");
        e.ReplaceValueListEntries();
        EXPECT_EQ(c.expected, e.ValueList()) << c.type;
    }
}

TEST(DataElementValueList, ValueListsUnderKeys) {
    clsDataElement e = element(vt::Unsigned8);
    // Several lists are stored as key:{list} groups. GetValueLists returns the list under a key,
    // and empty text for a missing key or an element with no lists.
    e.ValueLists(T("1:{0:a|1:b}2:{0:c|1:d}"));
    EXPECT_EQ("0:c|1:d", e.GetValueLists(2));
    EXPECT_EQ("0:a|1:b", e.GetValueLists(1));
    EXPECT_EQ("", e.GetValueLists(3));
    EXPECT_EQ("", element(vt::Unsigned8).GetValueLists(1));

    // An unreadable key or an unclosed brace makes the lookup throw com::Error, even when the key
    // asked for is a different one.
    e.ValueLists(T("x:{0:a}"));
    EXPECT_THROW(e.GetValueLists(1), com::Error);
    e.ValueLists(T("1:{0:a"));
    EXPECT_THROW(e.GetValueLists(1), com::Error);
}

TEST(DataElementValueList, ParentIsTheEnclosingRecord) {
    auto ctx = newContext();
    auto record = ctx->add("PHYS/BLK_OBJ/", vt::Node);
    auto outer = ctx->add("PHYS/", vt::Node);
    auto member = ctx->add("PHYS/BLK_OBJ/Profile_Revision", vt::Unsigned16);
    auto orphan = ctx->add("TRANS/X/Y", vt::Unsigned8);
    auto flat = ctx->add("NOSLASH", vt::Unsigned8);
    auto leading = ctx->add("/A", vt::Unsigned8);
    // The parent is the parameter registered under the path up to the slash before the last
    // segment. PHYS/BLK_OBJ/Profile_Revision gives PHYS/BLK_OBJ/, which in turn gives PHYS/.
    EXPECT_EQ(record, member->GetParentParameter(ctx->parameters));
    EXPECT_EQ(outer, record->GetParentParameter(ctx->parameters));
    // TRANS/X/ is not registered, NOSLASH has no slash and /A finds no parent either, so all three
    // give nullptr.
    EXPECT_EQ(nullptr, orphan->GetParentParameter(ctx->parameters));
    EXPECT_EQ(nullptr, flat->GetParentParameter(ctx->parameters));
    EXPECT_EQ(nullptr, leading->GetParentParameter(ctx->parameters));
}
