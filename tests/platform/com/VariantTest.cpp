/*
 * Checks the Variant type's conversions, text forms, comparison, arithmetic, dates, arrays and
 * text helpers against fixed cases, many of them table-driven. The `raised` helper runs a lambda
 * and returns the error number it raised, so failures are checked by number. `TextLocaleGuard`
 * sets the locale only for its own scope, so the tests after it return to the default English
 * separators and ISO dates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "tests/support/Raised.h"

using namespace com;
using testsupport::raised;

namespace {

// Comma as decimal separator, point as group separator and a day-first date pattern, used by the
// locale tests below.
TextLocale german() {
    TextLocale l;
    l.decimalSeparator = ",";
    l.groupSeparator = ".";
    l.shortDate = "dd.mm.yyyy";
    return l;
}

}  // namespace

TEST(Variant, IntegerConversionsRoundHalfToEvenAndRaiseOverflow) {
    struct Case {
        Variant in;
        int32_t clng;    // expected CLng
        // The error number is what CInt raises when the rounded value falls outside -32768..32767,
        // e.g. 32767.5 rounds to 32768.
        int cintError;   // error number of CInt (0: CInt equals CLng)
        // The error number is what CByte raises when the rounded value falls outside 0..255, e.g.
        // True is -1 and " 12,345.5 " rounds to 12346.
        int cbyteError;  // error number of CByte (0: CByte equals CLng)
    };
    const Case cases[] = {
        {Variant(0.5), 0, 0, 0},
        {Variant(1.5), 2, 0, 0},
        {Variant(2.5), 2, 0, 0},
        {Variant(-2.5), -2, 0, err::Overflow},
        {Variant(2.5000001), 3, 0, 0},
        {Variant(255.5), 256, 0, err::Overflow},
        {Variant(32767.5), 32768, err::Overflow, err::Overflow},
        {Variant(-32768.5), -32768, 0, err::Overflow},
        {Variant(float(3.5f)), 4, 0, 0},
        {Variant(Currency{25000}), 2, 0, 0},  // 2.5
        {Variant(Currency{35000}), 4, 0, 0},  // 3.5
        {Variant(Currency{-15000}), -2, 0, err::Overflow},
        {Variant(true), -1, 0, err::Overflow},
        {Variant(), 0, 0, 0},
        {Variant("  12,345.5 "), 12346, 0, err::Overflow},
        {Variant("&HFF"), 255, 0, 0},
        {Variant("&HFFFF"), -1, 0, err::Overflow},  // four hex digits are a 16-bit value
        {Variant("1e3"), 1000, 0, err::Overflow},
    };
    for (const auto& c : cases) {
        // Empty is kept out of the trace text so that no conversion is attempted on it.
        SCOPED_TRACE(typeName(c.in) + " " + (c.in.isEmpty() ? "" : c.in.toString()));
        EXPECT_EQ(c.in.toLong(), c.clng);
        if (c.cintError) {
            EXPECT_EQ(raised([&] { c.in.toInteger(); }), c.cintError);
        } else {
            EXPECT_EQ(c.in.toInteger(), c.clng);
        }
        if (c.cbyteError) {
            EXPECT_EQ(raised([&] { c.in.toByte(); }), c.cbyteError);
        } else {
            EXPECT_EQ(c.in.toByte(), c.clng);
        }
    }
    // 2147483647.5 is an exact half between an odd and an even number, so it rounds up to
    // 2147483648, one past the largest Long; NaN has no integer at all, so it raises Overflow too.
    EXPECT_EQ(raised([] { Variant(2147483647.5).toLong(); }), err::Overflow);
    EXPECT_EQ(raised([] { Variant(std::nan("")).toLong(); }), err::Overflow);
}

// A string that cannot be read as a number is a type mismatch, while Null cannot be converted to
// anything.
TEST(Variant, TextThatIsNoNumberIsATypeMismatchAndNullIsInvalidUse) {
    for (const char* text : {"", "abc", "1.2.3", "12abc", "--1", "1e", "&HXYZ"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(raised([&] { Variant(text).toDouble(); }), err::TypeMismatch);
        EXPECT_EQ(raised([&] { Variant(text).toLong(); }), err::TypeMismatch);
        EXPECT_FALSE(isNumeric(Variant(text)));
    }
    for (auto conv : std::vector<std::function<void(const Variant&)>>{
             [](const Variant& v) { v.toLong(); }, [](const Variant& v) { v.toDouble(); },
             [](const Variant& v) { v.toString(); }, [](const Variant& v) { v.toBool(); },
             [](const Variant& v) { v.toCurrency(); }})
        EXPECT_EQ(raised([&] { conv(Variant::null()); }), err::InvalidUseOfNull);
    // 1e300 is far above the largest float, and 1e19 is above Currency's range of about ±9.22e14,
    // so both raise Overflow rather than a mismatch.
    EXPECT_EQ(raised([] { Variant(1e300).toSingle(); }), err::Overflow);
    EXPECT_EQ(raised([] { Variant(1e19).toCurrency(); }), err::Overflow);
    EXPECT_EQ(raised([] { Variant("1e999").toDouble(); }), err::Overflow);
    EXPECT_EQ(raised([] { Variant::nothing().toLong(); }), err::TypeMismatch);
    // The as-accessors only read a value that already has the asked-for type and never convert it,
    // unlike the to-conversions.
    EXPECT_EQ(raised([] { Variant(int32_t{1}).asString(); }), err::TypeMismatch);
}

TEST(Variant, BooleanRules) {
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(false).toString(), "False");
    // True counts as -1 in numbers, not 1.
    EXPECT_EQ(Variant(true).toDouble(), -1);
    // Text is read case-insensitively and trimmed; numeric text is true when it is non-zero, so
    // "-2" is true, and any other word is a mismatch.
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant(" False ").toBool());
    EXPECT_TRUE(Variant("-2").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_TRUE(Variant(0.1).toBool());
    EXPECT_EQ(raised([] { Variant("yes").toBool(); }), err::TypeMismatch);
}

// Single shows at most 7 significant digits and Double 15. A value that needs more digits before
// the decimal point switches to exponent form, e.g. 16777216 has 8 digits and becomes
// 1.677722E+07, while 1234567 still fits.
TEST(Variant, TextOfNumbersShowsSignificantDigitsOfItsKind) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(0.1f), "0.1"},
        {Variant(1.1f), "1.1"},
        {Variant(float(1.0f / 3)), "0.3333333"},
        {Variant(16777216.0f), "1.677722E+07"},
        {Variant(1234567.0f), "1234567"},
        {Variant(123456789.0f), "1.234568E+08"},
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e20), "1E+20"},
        {Variant(1.5e-7), "1.5E-07"},
        {Variant(1e15), "1E+15"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(-0.0), "0"},
        {Variant(-2.5), "-2.5"},
        {Variant(0.0001), "0.0001"},
        {Variant(Currency{12345}), "1.2345"},
        {Variant(Currency{-50000}), "-5"},
        {Variant(Currency{INT64_MIN}), "-922337203685477.5808"},
        {Variant(Decimal{-12345, 3}), "-12.345"},
        {Variant(Decimal{1500, 3}), "1.5"},
        {Variant(uint8_t{255}), "255"},
        {Variant(int16_t{-32768}), "-32768"},
        {Variant(int32_t{2147483647}), "2147483647"},
        {Variant(), ""},
        {Variant(ErrorValue{448}), "Error 448"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.toString(), text) << typeName(v);
}

TEST(Variant, LocaleDecimalSeparatorInTextAndParsing) {
    // The guard lasts to the end of the test, so both printing and parsing use the comma for
    // decimals and the point for groups.
    TextLocaleGuard g(german());
    EXPECT_EQ(Variant(2.5).toString(), "2,5");
    EXPECT_EQ(Variant(1.5e-7).toString(), "1,5E-07");
    EXPECT_EQ(Variant(Currency{12500}).toString(), "1,25");
    EXPECT_EQ(Variant("2,5").toDouble(), 2.5);
    EXPECT_EQ(Variant("1.000,5").toDouble(), 1000.5);
}

// A typed number is what a person reads in it: groups of three before the decimal separator, the
// whole text or nothing, no &H literal or D exponent. The conversions keep the loose OLE reading
// ("1,5" is 15 to CDbl, "&H10" 16).
TEST(Variant, TypedNumberTakesGroupsOfThreeOnlyAndTheWholeText) {
    // Each case gives the expected value when reading in English, in German, and in German with
    // the point flag set. With the flag set, "1.500" reads as 1.5 and no comma is accepted.
    const struct {
        const char* text;
        std::optional<double> english, german, germanPoint;  // none: a form it cannot read
    } cases[] = {
        {"1500", 1500, 1500, 1500},
        {"1,500", 1500, 1.5, std::nullopt},
        {"1,234.5", 1234.5, std::nullopt, std::nullopt},
        {"12,345,678", 12345678, std::nullopt, std::nullopt},
        {"-1,500", -1500, -1.5, std::nullopt},
        {" +1,500.25 ", 1500.25, std::nullopt, std::nullopt},
        {"1,500e3", 1500000, 1.5e3, std::nullopt},
        {"1.500", 1.5, 1500, 1.5},
        {"1.234,5", std::nullopt, 1234.5, std::nullopt},
        {"1.234.567", std::nullopt, 1234567, std::nullopt},
        {"1,5", std::nullopt, 1.5, std::nullopt},
        {"12,34", std::nullopt, 12.34, std::nullopt},
        {"1,5.5", std::nullopt, std::nullopt, std::nullopt},
        {"1234,567", std::nullopt, 1234.567, std::nullopt},
        {"1,5000", std::nullopt, 1.5, std::nullopt},
        // Every group after the first holds three digits, not only the last.
        {"1,50,000", std::nullopt, std::nullopt, std::nullopt},
        {"12,34,567.5", std::nullopt, std::nullopt, std::nullopt},
        {"1.50.000", std::nullopt, std::nullopt, std::nullopt},
        {"1,,500", std::nullopt, std::nullopt, std::nullopt},
        {"1,500,", std::nullopt, std::nullopt, std::nullopt},
        {",500", std::nullopt, 0.5, std::nullopt},
        {"1,500.5,0", std::nullopt, std::nullopt, std::nullopt},
        {"12.5abc", std::nullopt, std::nullopt, std::nullopt},
        {"1 2.5", std::nullopt, std::nullopt, std::nullopt},
        {".5", 0.5, std::nullopt, 0.5},
        {"&HFF", std::nullopt, std::nullopt, std::nullopt},
        {"-&H10", std::nullopt, std::nullopt, std::nullopt},
        {"1d3", std::nullopt, std::nullopt, std::nullopt},
        {"1D3", std::nullopt, std::nullopt, std::nullopt},
        {"1e3", 1000, 1000, 1000},
        {"1E-3", 0.001, 0.001, 0.001},
        {"0e-400", 0, 0, 0},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Turns every result other than Read into nullopt, so a value the reader refuses and one
        // that is out of range look the same here.
        const auto read = [&](bool point) {
            double d = 0;
            return readTypedNumber(c.text, d, point) == TypedNumber::Read ? std::optional<double>(d) : std::nullopt;
        };
        // The expected value for English stands for both flag settings, because English already
        // uses the point.
        EXPECT_EQ(read(false), c.english);
        EXPECT_EQ(read(true), c.english);  // the point is the locale's
        // A new guard is made on each pass through the loop; the English reads at the top of the
        // next pass show that the locale was set back in between.
        TextLocaleGuard g(german());
        EXPECT_EQ(read(false), c.german);
        EXPECT_EQ(read(true), c.germanPoint);
    }
    // Beyond a double either way: said as such, for the field to name.
    double d = 0;
    // Out of range is reported as its own result rather than as an unreadable form: a value too
    // large leaves d at infinity, and one too small leaves d at zero.
    EXPECT_EQ(readTypedNumber("1e999", d), TypedNumber::TooLarge);
    EXPECT_TRUE(std::isinf(d));
    for (const char* tiny : {"1e-400", "-1e-400", "0.5e-330"}) {
        d = 1;
        EXPECT_EQ(readTypedNumber(tiny, d), TypedNumber::TooSmall) << tiny;
        EXPECT_EQ(d, 0) << tiny;
    }
    // The conversions are looser than the typed reader: they skip commas wherever they stand, so
    // "1,5" becomes 15 and "12,34" becomes 1234. Text that underflows becomes 0 without an error,
    // while "1e999" overflows (see the earlier test).
    EXPECT_EQ(Variant("1,5").toDouble(), 15);
    EXPECT_EQ(Variant("12,34").toLong(), 1234);
    EXPECT_TRUE(isNumeric(Variant("1,5.5")));
    EXPECT_EQ(Variant("&H10").toLong(), 16);
    EXPECT_EQ(Variant("1d3").toDouble(), 1000);
    EXPECT_EQ(Variant("1e-400").toDouble(), 0);
}

// A Single keeps its own type. Arithmetic stays Single only with a Byte or an Integer; a Long or a
// Double widens the result to Double.
TEST(Variant, SingleAndDoubleStayApart) {
    Variant s(0.1f);
    EXPECT_EQ(s.type(), VarType::Single);
    EXPECT_EQ(s.toDouble(), static_cast<double>(0.1f));
    EXPECT_FALSE(equals(s, Variant(0.1)));  // 0.1f widened is not 0.1
    EXPECT_EQ(add(s, Variant(int16_t{1})).type(), VarType::Single);
    EXPECT_EQ(add(s, Variant(int32_t{1})).type(), VarType::Double);
    EXPECT_EQ(add(s, Variant(1.0)).type(), VarType::Double);
    // Converting the double 0.1 to Single and printing it with 7 digits gives back "0.1".
    EXPECT_EQ(Variant(0.1).changeType(VarType::Single).toString(), "0.1");
}

TEST(Variant, ComparisonAcrossKinds) {
    struct Case {
        Variant a, b;
        // The result is -1, 0 or 1, or Null when either side is Null; 2 is used here only to mark
        // that case.
        int expected;  // -1, 0, 1; 2 for Null
        // When set, texts compare without regard to case, as ÄPFEL against äpfel shows.
        bool text = false;
    };
    const Case cases[] = {
        {Variant(), Variant(int32_t{0}), 0},
        {Variant(), Variant(""), 0},
        {Variant(), Variant(), 0},
        {Variant(), Variant(-1.0), 1},
        {Variant(int16_t{1}), Variant(1.0), 0},
        {Variant(uint8_t{2}), Variant(Currency{20000}), 0},
        {Variant(true), Variant(int32_t{-1}), 0},
        {Variant(int32_t{10}), Variant("9"), 1},  // numeric text compares by value
        {Variant(int32_t{10}), Variant(" 10 "), 0},
        {Variant("abc"), Variant(int32_t{5}), 1},  // a number sorts before a text
        {Variant("10"), Variant("9"), -1},         // two texts compare as text
        {Variant("ABC"), Variant("abc"), -1},
        {Variant("ABC"), Variant("abc"), 0, true},
        {Variant("Äpfel"), Variant("äpfel"), 0, true},
        {Variant(Date{36526.5}), Variant(36526.5), 0},
        {Variant(Decimal{15, 1}), Variant(1.5), 0},
        {Variant::null(), Variant(int32_t{1}), 2},
        {Variant(""), Variant::null(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(typeName(c.a) + " vs " + typeName(c.b));
        Variant r = compare(c.a, c.b, c.text);
        if (c.expected == 2) {
            EXPECT_TRUE(r.isNull());
            EXPECT_FALSE(equals(c.a, c.b, c.text));
        } else {
            EXPECT_EQ(r.asLong(), c.expected);
            // Swapping the two sides must negate the result, which checks that each case holds in
            // both directions.
            EXPECT_EQ(compare(c.b, c.a, c.text).asLong(), -c.expected);
        }
    }
    // Nothing is an object reference with no object, and it cannot be compared to a number.
    EXPECT_EQ(raised([] { compare(Variant::nothing(), Variant(int32_t{1})); }), err::TypeMismatch);
}

// The result type widens only as far as the value needs: Byte goes to Integer, Integer to Long,
// and Long to Double. Empty counts as 0 and takes the type of the other side.
TEST(Variant, ArithmeticResultKinds) {
    struct Case {
        Variant result;
        VarType kind;
        const char* text;
    };
    const Case cases[] = {
        {add(Variant(uint8_t{200}), Variant(uint8_t{50})), VarType::Byte, "250"},
        {add(Variant(uint8_t{200}), Variant(uint8_t{100})), VarType::Integer, "300"},  // promotes, no overflow
        {sub(Variant(uint8_t{1}), Variant(uint8_t{2})), VarType::Integer, "-1"},
        {add(Variant(int16_t{32767}), Variant(int16_t{1})), VarType::Long, "32768"},
        {mul(Variant(int32_t{65536}), Variant(int32_t{65536})), VarType::Double, "4294967296"},
        {add(Variant(true), Variant(true)), VarType::Integer, "-2"},
        {add(Variant(), Variant()), VarType::Integer, "0"},
        {add(Variant(), Variant(uint8_t{7})), VarType::Byte, "7"},
        {add(Variant("1"), Variant(int16_t{2})), VarType::Double, "3"},
        {add(Variant("a"), Variant("b")), VarType::String, "ab"},
        {add(Variant("a"), Variant()), VarType::String, "a"},
        {add(Variant(Currency{10000}), Variant(int32_t{2})), VarType::Currency, "3"},
        {mul(Variant(Currency{15000}), Variant(Currency{15000})), VarType::Currency, "2.25"},
        {add(Variant(Date{1}), Variant(0.5)), VarType::Date, "1899-12-31 12:00:00"},
        {sub(Variant(Date{3}), Variant(Date{1})), VarType::Double, "2"},
        {div(Variant(int16_t{1}), Variant(int16_t{4})), VarType::Double, "0.25"},
        {div(Variant(1.0f), Variant(int16_t{3})), VarType::Single, "0.3333333"},
        {div(Variant(1.0f), Variant(int32_t{3})), VarType::Double, "0.333333333333333"},
        {concat(Variant(int32_t{1}), Variant(true)), VarType::String, "1True"},
        {concat(Variant::null(), Variant("x")), VarType::String, "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.type(), c.kind) << c.text;
        EXPECT_EQ(c.result.toString(), c.text);
    }
    for (auto op : {add, sub, mul, div}) EXPECT_TRUE(op(Variant::null(), Variant(int32_t{1})).isNull());
    EXPECT_TRUE(concat(Variant::null(), Variant::null()).isNull());
    // 1/0 is division by zero, but 0/Empty is 0/0, which has no value and raises Overflow instead.
    EXPECT_EQ(raised([] { div(Variant(int32_t{1}), Variant(int32_t{0})); }), err::DivisionByZero);
    EXPECT_EQ(raised([] { div(Variant(int32_t{0}), Variant()); }), err::Overflow);
    EXPECT_EQ(raised([] { mul(Variant(1e300), Variant(1e300)); }), err::Overflow);
    EXPECT_EQ(raised([] { add(Variant("x"), Variant(int32_t{1})); }), err::TypeMismatch);
    // Currency addition is checked against the int64 range rather than wrapping.
    EXPECT_EQ(raised([] { add(Variant(Currency{INT64_MAX}), Variant(Currency{1})); }), err::Overflow);
}

TEST(Variant, DatesReadAndPrintInTheLocalePatterns) {
    // Serial 0 is 1899-12-30. A value with no fraction prints only the date, and one with no whole
    // part prints only the time.
    EXPECT_EQ(Variant(Date{0}).toString(), "1899-12-30");
    EXPECT_EQ(Variant(Date{0.75}).toString(), "18:00:00");
    EXPECT_EQ(Variant(Date{38353.5}).toString(), "2005-01-01 12:00:00");
    // For a negative serial the whole part counts days backwards, and the fraction is still the
    // time of day: -1.25 is 1899-12-29 at 06:00.
    EXPECT_EQ(Variant(Date{-1.25}).toString(), "1899-12-29 06:00:00");
    EXPECT_EQ(dateSerial(2004, 2, 29).value, 38046);
    EXPECT_EQ(dateSerial(2004, 14, 1).value, dateSerial(2005, 2, 1).value);  // months run over
    // A year of 0 to 99 is taken as a two-digit year, so 4 means 2004.
    EXPECT_EQ(dateSerial(4, 1, 1).value, dateSerial(2004, 1, 1).value);      // two-digit years
    DateParts p = dateParts(Date{dateSerial(2024, 7, 14).value + timeSerial(23, 59, 59).value});
    EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second), std::make_tuple(2024, 7, 14, 23, 59, 59));
    EXPECT_EQ(p.weekday, 1);  // a Sunday

    struct Case {
        const char* text;
        double value;  // NAN: no date
    };
    const Case cases[] = {
        {"2004-06-30", 38168},
        {" 2004-06-30 12:00 ", 38168.5},
        {"2004-06-30T06:00:00", 38168.25},
        {"12:00:00", 0.5},
        {"6:00 PM", 0.75},
        {"12:00 AM", 0},
        {"2004-02-30", NAN},
        {"25:00", NAN},
        {"2004-06", NAN},
        {"1.5", NAN},
        {"", NAN},
        {"abc", NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Date d;
        // A text that is not a valid date or time must return false; e.g. 30 February, hour 25, a
        // year and month with no day, and the number "1.5" are all refused.
        bool ok = parseDate(c.text, d);
        EXPECT_EQ(ok, !std::isnan(c.value));
        if (ok) {
            EXPECT_DOUBLE_EQ(d.value, c.value);
        }
        // isDate must agree with parseDate for each text.
        EXPECT_EQ(isDate(Variant(c.text)), ok);
    }
    TextLocaleGuard g(german());
    // In the German locale, dates are both read and printed in the dd.mm.yyyy pattern.
    EXPECT_EQ(Variant("30.06.2004").toDate().value, 38168);
    EXPECT_EQ(Variant(Date{38168}).toString(), "30.06.2004");
    EXPECT_EQ(raised([] { Variant("kein Datum").toDate(); }), err::TypeMismatch);
}

TEST(Variant, ArraysKeepLowerBoundAndByteArraysStayPacked) {
    // Each item is converted to the element type when it is stored: 1.6 rounds to 2 and "2"
    // becomes 2. The last argument is the lower bound.
    Variant a = Variant::array(VarType::Long, {Variant(1.6), Variant("2"), Variant(int16_t{3})}, 1);
    // 0x2003 is the OLE array flag 0x2000 combined with the type code of Long.
    EXPECT_EQ(a.vartype(), 0x2003);
    EXPECT_EQ(typeName(a), "Long()");
    EXPECT_EQ(a.lbound(), 1);
    EXPECT_EQ(a.ubound(), 3);
    // Indexes count from the lower bound, so at(1) is the first item.
    EXPECT_TRUE(a.at(1).same(Variant(int32_t{2})));
    EXPECT_EQ(raised([&] { a.at(0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(raised([&] { a.at(4); }), err::SubscriptOutOfRange);

    Variant copy = a;  // copies share until one is written
    copy.setAt(2, Variant("7"));
    EXPECT_TRUE(copy.at(2).same(Variant(int32_t{7})));
    EXPECT_TRUE(a.at(2).same(Variant(int32_t{2})));
    // A value that cannot be converted to Long is refused when it is written, just as on
    // construction.
    EXPECT_EQ(raised([&] { copy.setAt(3, Variant("x")); }), err::TypeMismatch);

    Variant bytes(std::vector<uint8_t>{1, 2, 255});
    EXPECT_TRUE(bytes.isByteArray());
    EXPECT_EQ(bytes.vartype(), 0x2011);
    EXPECT_EQ(typeName(bytes), "Byte()");
    // A Byte array keeps its data only in the packed byte vector, and its list of items stays
    // empty.
    EXPECT_EQ(bytes.asArray().items.size(), 0u);
    EXPECT_EQ(bytes.asBytes().size(), 3u);
    EXPECT_TRUE(bytes.at(2).same(Variant(uint8_t{255})));
    // Storing 256 into a Byte element overflows instead of wrapping.
    EXPECT_EQ(raised([&] { bytes.setAt(0, Variant(int32_t{256})); }), err::Overflow);
    // An array built with the Byte element type is packed as well, and it keeps its lower bound.
    Variant packed = Variant::array(VarType::Byte, {Variant(int32_t{9})}, 5);
    EXPECT_EQ(packed.asBytes(), std::vector<uint8_t>{9});
    EXPECT_EQ(packed.lbound(), 5);

    Variant vars = Variant::array(VarType::Variant, {Variant(), Variant("a"), Variant(0.5f)});
    EXPECT_EQ(typeName(vars), "Variant()");
    EXPECT_TRUE(vars.at(2).same(Variant(0.5f)));
    // same() compares type as well as value, so a Single 0.5 and a Double 0.5 make the arrays
    // differ.
    EXPECT_FALSE(vars.same(Variant::array(VarType::Variant, {Variant(), Variant("a"), Variant(0.5)})));
}

TEST(Variant, TypeNamesAndNumericTests) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), "Empty"},
        {Variant::null(), "Null"},
        {Variant(true), "Boolean"},
        {Variant(uint8_t{1}), "Byte"},
        {Variant(int16_t{1}), "Integer"},
        {Variant(int32_t{1}), "Long"},
        {Variant(1.0f), "Single"},
        {Variant(1.0), "Double"},
        {Variant(Currency{}), "Currency"},
        {Variant(Decimal{}), "Decimal"},
        {Variant(Date{}), "Date"},
        {Variant("x"), "String"},
        {Variant::nothing(), "Nothing"},
        {Variant(ErrorValue{}), "Error"},
    };
    for (const auto& [v, name] : cases) EXPECT_EQ(typeName(v), name);

    // Empty counts as numeric, and so does hexadecimal text. Null and Date are not numeric, even
    // though a Date converts to a number.
    EXPECT_TRUE(isNumeric(Variant()));
    EXPECT_TRUE(isNumeric(Variant(" -1.5e3 ")));
    EXPECT_TRUE(isNumeric(Variant("&H1F")));
    EXPECT_FALSE(isNumeric(Variant::null()));
    EXPECT_FALSE(isNumeric(Variant(Date{1})));
}

TEST(Variant, ChangeTypeKeepsEmptyAndNullOnlyWhereOleDoes) {
    // Empty becomes the zero or empty value of the target type, while Null survives only a change
    // to Variant.
    EXPECT_TRUE(Variant().changeType(VarType::Long).same(Variant(int32_t{0})));
    EXPECT_TRUE(Variant().changeType(VarType::String).same(Variant("")));
    EXPECT_TRUE(Variant::null().changeType(VarType::Variant).isNull());
    EXPECT_EQ(raised([] { Variant::null().changeType(VarType::Long); }), err::InvalidUseOfNull);
    // "2.5" goes to Integer with half-to-even rounding, which gives 2.
    EXPECT_TRUE(Variant("2.5").changeType(VarType::Integer).same(Variant(int16_t{2})));
    EXPECT_TRUE(Variant(int32_t{3}).changeType(VarType::Decimal).same(Variant(Decimal{3, 0})));
    EXPECT_EQ(Variant(0.1).changeType(VarType::Decimal).toString(), "0.1");
}

// Lengths and positions count UTF-8 characters, not bytes: "Grüße €" has 7 characters. mid counts
// from 1.
TEST(Variant, TextHelpersCountCharacters) {
    const std::string s = "Grüße €";
    EXPECT_EQ(len(s), 7);
    EXPECT_EQ(left(s, 3), "Grü");
    EXPECT_EQ(right(s, 3), "e €");
    EXPECT_EQ(mid(s, 3, 2), "üß");
    EXPECT_EQ(mid(s, 5), "e €");
    EXPECT_EQ(mid(s, 20), "");
    EXPECT_EQ(left(s, 99), s);
    // ß has no single uppercase letter and stays as it is; ÿ becomes Ÿ.
    EXPECT_EQ(ucase("grüße ÿ"), "GRÜßE Ÿ");
    EXPECT_EQ(lcase("ÄÖÜ ABC Ł"), "äöü abc ł");
    // Only spaces are trimmed, so a trailing tab and the space before it both stay.
    EXPECT_EQ(trim("  a b \t"), "a b \t");
    // A start of 0 or a negative length is an invalid procedure call, but a start or length past
    // the end just gives less text.
    EXPECT_EQ(raised([] { mid("abc", 0); }), err::InvalidProcedureCall);
    EXPECT_EQ(raised([] { left("abc", -1); }), err::InvalidProcedureCall);
    // malformed UTF-8 passes through unchanged
    const std::string bad = "a\xC3";
    EXPECT_EQ(ucase(bad), "A\xC3");
}
