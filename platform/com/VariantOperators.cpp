// Comparison and arithmetic of variants with the result kinds of the script operators.

#include <cmath>
#include <limits>

#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantInternal.h"

namespace com {

namespace {

// Throws Error with the given number and never returns.
[[noreturn]] void raise(int32_t number) { throw Error(number); }

// Gives -1, 0 or 1 by sign; used on long double differences of Decimal values.
int sign(long double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Kinds that compare by value; Date and Boolean are included, while callers handle Empty
// separately.
bool isNumericKind(VarType t) {
    switch (t) {
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::Date:
            return true;
        default:
            return false;
    }
}

int compareText(const std::string& a, const std::string& b, bool textCompare) {
    // With textCompare both sides go through lcase before comparing; the raw result is reduced to
    // -1, 0 or 1.
    int c = textCompare ? lcase(a).compare(lcase(b)) : a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareNumbers(const Variant& a, const Variant& b) {
    // Integers and Currency compare exactly; everything else as Double (a Single widens exactly).
    auto exact = [](const Variant& v) {
        switch (v.type()) {
            case VarType::Boolean:
            case VarType::Byte:
            case VarType::Integer:
            case VarType::Long:
            case VarType::Currency:
            case VarType::Empty:
                return true;
            default:
                return false;
        }
    };
    // Empty counts as exact too; both sides convert with toCurrency and compare the scaled
    // integers without passing through Double.
    if (exact(a) && exact(b)) {
        int64_t x = a.toCurrency().scaled, y = b.toCurrency().scaled;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // With a Decimal on either side both become mantissa divided by ten to the scale in long
    // double, and the sign of the difference decides.
    if (a.type() == VarType::Decimal || b.type() == VarType::Decimal) {
        auto wide = [](Decimal d) { return static_cast<long double>(d.mantissa) / std::pow(10.0L, d.scale); };
        long double x = wide(a.toDecimal()), y = wide(b.toDecimal());
        return sign(x - y);
    }
    double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// ---- Arithmetic kinds ----------------------------------------------------------------------

enum class Op { Add, Sub, Mul };

// Integer kinds promote on overflow instead of raising, as variant arithmetic does.
Variant integerResult(int64_t r, VarType kind) {
    // Returns the narrowest of Byte, Integer, Long and Double that holds r and is at least kind:
    // Byte 200 + 100 = 300 gives an Integer, Integer 30000 + 30000 a Long, and a result beyond 32
    // bits a Double.
    if (kind == VarType::Byte && r >= 0 && r <= 255) return Variant(static_cast<uint8_t>(r));
    if ((kind == VarType::Byte || kind == VarType::Integer) && r >= -32768 && r <= 32767)
        return Variant(static_cast<int16_t>(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return Variant(static_cast<int32_t>(r));
    return Variant(static_cast<double>(r));
}

// Orders the kinds that reach the integer and floating paths, and the higher rank picks the result
// kind; Boolean ranks with Integer.
int rank(VarType t) {
    switch (t) {
        case VarType::Byte:
            return 1;
        case VarType::Boolean:
        case VarType::Integer:
            return 2;
        case VarType::Long:
            return 3;
        case VarType::Single:
            return 4;
        case VarType::Double:
            return 5;
        default:
            return 0;
    }
}

// Null propagates first, then a Date, Decimal or Currency operand picks its path in that order,
// then the integer ranks, and Single or Double last.
Variant arithmetic(const Variant& a0, const Variant& b0, Op op) {
    if (a0.isNull() || b0.isNull()) return Variant::null();
    auto check = [](const Variant& v) {
        if (v.isObject() || v.isArray() || v.isError()) raise(err::TypeMismatch);
    };
    check(a0);
    check(b0);
    // A numeric text takes part as a Double.
    Variant a = a0.isString() ? Variant(a0.toDouble()) : a0;
    Variant b = b0.isString() ? Variant(b0.toDouble()) : b0;
    // Two Empty operands give Integer 0; one Empty takes the other's kind, so Empty + Byte 5 is a
    // Byte.
    if (a.isEmpty() && b.isEmpty()) return Variant(int16_t{0});
    VarType ta = a.isEmpty() ? b.type() : a.type();
    VarType tb = b.isEmpty() ? a.type() : b.type();
    // Two Booleans compute as Integers.
    if (ta == VarType::Boolean && tb == VarType::Boolean) ta = tb = VarType::Integer;

    // Date plus anything or Date minus a number stays a Date, Date minus Date is a Double count of
    // days, and a product is a plain Double: Date 45000.5 minus Date 45000 gives 0.5.
    if (ta == VarType::Date || tb == VarType::Date) {
        double x = a.toDouble(), y = b.toDouble();
        switch (op) {
            case Op::Add:
                return Variant(Date{x + y});
            case Op::Sub:
                if (ta == VarType::Date && tb == VarType::Date) return Variant(x - y);
                return Variant(Date{x - y});
            case Op::Mul:
                return Variant(x * y);
        }
    }
    if (ta == VarType::Decimal || tb == VarType::Decimal) {
        Decimal x = a.toDecimal(), y = b.toDecimal();
        // Decimal operands compute in long double and come back through a Double and toDecimal.
        long double lx = static_cast<long double>(x.mantissa) / std::pow(10.0L, x.scale);
        long double ly = static_cast<long double>(y.mantissa) / std::pow(10.0L, y.scale);
        long double r = op == Op::Add ? lx + ly : op == Op::Sub ? lx - ly : lx * ly;
        return Variant(Variant(static_cast<double>(r)).toDecimal());
    }
    if (ta == VarType::Currency || tb == VarType::Currency) {
        Currency x = a.toCurrency(), y = b.toCurrency();
        __int128 r;
        if (op == Op::Mul) {
            if (ta == VarType::Currency && tb == VarType::Currency) {
                // Two Currency factors multiply in 128 bits; dividing by 10000 removes one scale,
                // and an exact half rounds to the even quotient: 35000 gives 4, 25000 gives 2 and
                // -35000 gives -4.
                __int128 p = static_cast<__int128>(x.scaled) * y.scaled;
                __int128 q = p / 10000, rem = p % 10000;
                if (rem > 5000 || (rem == 5000 && (q & 1))) ++q;
                if (rem < -5000 || (rem == -5000 && (q & 1))) --q;
                r = q;
            } else {
                // Currency times another kind goes through Double and back to Currency.
                long double p = static_cast<long double>(a.toDouble()) * b.toDouble();
                return Variant(Variant(static_cast<double>(p)).toCurrency());
            }
        } else {
            // Sums and differences are exact in 128 bits and raise Overflow only when the result
            // leaves the 64-bit range.
            r = op == Op::Add ? static_cast<__int128>(x.scaled) + y.scaled : static_cast<__int128>(x.scaled) - y.scaled;
        }
        if (r > std::numeric_limits<int64_t>::max() || r < std::numeric_limits<int64_t>::min()) raise(err::Overflow);
        return Variant(Currency{static_cast<int64_t>(r)});
    }
    int ra = rank(ta), rb = rank(tb);
    int top = std::max(ra, rb);
    // Ranks 1 to 3 compute in 64-bit integers and narrow through integerResult, so Integer 200 *
    // 200 = 40000 comes back as a Long.
    if (top <= 3) {
        int64_t x = a.toLong(), y = b.toLong();
        int64_t r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        VarType kind = top == 1 ? VarType::Byte : top == 2 ? VarType::Integer : VarType::Long;
        return integerResult(r, kind);
    }
    double x = a.toDouble(), y = b.toDouble();
    double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    bool single = top == 4 && ra != 3 && rb != 3;  // Single with Long gives Double
    if (single) {
        // A Single result that overflows float falls back to Double instead of raising; only a
        // non-finite Double raises Overflow.
        float f = static_cast<float>(r);
        if (std::isfinite(f)) return Variant(f);
    }
    if (!std::isfinite(r)) raise(err::Overflow);
    return Variant(r);
}

}  // namespace

Variant compare(const Variant& a, const Variant& b, bool textCompare) {
    // Null on either side gives Null; objects, arrays and errors raise a type mismatch.
    if (a.isNull() || b.isNull()) return Variant::null();
    auto bad = [](const Variant& v) { return v.isObject() || v.isArray() || v.isError(); };
    if (bad(a) || bad(b)) raise(err::TypeMismatch);
    VarType ta = a.type(), tb = b.type();
    // Results are Longs of -1, 0 or 1.
    auto result = [](int r) { return Variant(static_cast<int32_t>(r)); };

    if (ta == VarType::Empty && tb == VarType::Empty) return result(0);
    if (ta == VarType::String || tb == VarType::String) {
        if (ta == VarType::String && tb == VarType::String)
            return result(compareText(a.asString(), b.asString(), textCompare));
        // Empty against text compares as the empty string.
        if (ta == VarType::Empty) return result(compareText("", b.asString(), textCompare));
        if (tb == VarType::Empty) return result(compareText(a.asString(), "", textCompare));
        // a number against a text: by value when the text reads as a number, else the number is less
        const Variant& text = ta == VarType::String ? a : b;
        const Variant& num = ta == VarType::String ? b : a;
        // flip turns number-against-text back into a against b: compare(5, "abc") is -1 and
        // compare("abc", 5) is 1.
        int flip = ta == VarType::String ? -1 : 1;
        double d;
        if (detail::parseNumber(text.asString(), d)) return result(flip * compareNumbers(num, Variant(d)));
        Date dt;
        // Text that is not a number is still read as a date when the other side is a Date.
        if (num.type() == VarType::Date && parseDate(text.asString(), dt))
            return result(flip * compareNumbers(num, Variant(dt)));
        return result(flip * -1);
    }
    // Empty against a numeric kind compares as a number; any other pairing raises.
    if ((ta == VarType::Empty || isNumericKind(ta)) && (tb == VarType::Empty || isNumericKind(tb)))
        return result(compareNumbers(a, b));
    raise(err::TypeMismatch);
}

bool equals(const Variant& a, const Variant& b, bool textCompare) {
    // A Null result counts as not equal.
    Variant r = compare(a, b, textCompare);
    return !r.isNull() && r.asLong() == 0;
}

Variant add(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    // text + text (or text + Empty) concatenates
    if ((a.isString() && (b.isString() || b.isEmpty())) || (a.isEmpty() && b.isString()))
        return Variant(a.toString() + b.toString());
    // Text with a number goes to arithmetic as a Double, so "1" + 2 is the Double 3.
    return arithmetic(a, b, Op::Add);
}

Variant sub(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::Sub); }

Variant mul(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::Mul); }

Variant div(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    for (const Variant* v : {&a, &b})
        if (v->isObject() || v->isArray() || v->isError()) raise(err::TypeMismatch);
    // The kinds that still allow a Single quotient.
    auto narrow = [](const Variant& v) {
        switch (v.type()) {
            case VarType::Empty:
            case VarType::Boolean:
            case VarType::Byte:
            case VarType::Integer:
            case VarType::Single:
                return true;
            default:
                return false;
        }
    };
    if (a.type() == VarType::Decimal || b.type() == VarType::Decimal) {
        Decimal x = a.toDecimal(), y = b.toDecimal();
        // A zero divisor raises Overflow for 0 / 0 and DivisionByZero otherwise, in both the
        // Decimal and Double paths.
        if (y.mantissa == 0) raise(x.mantissa == 0 ? err::Overflow : err::DivisionByZero);
        long double r = (static_cast<long double>(x.mantissa) / std::pow(10.0L, x.scale)) /
                        (static_cast<long double>(y.mantissa) / std::pow(10.0L, y.scale));
        return Variant(Variant(static_cast<double>(r)).toDecimal());
    }
    double x = a.toDouble(), y = b.toDouble();
    if (y == 0) raise(x == 0 ? err::Overflow : err::DivisionByZero);
    double r = x / y;
    if (!std::isfinite(r)) raise(err::Overflow);
    // The quotient is a Double unless a Single takes part and both sides are Empty, Boolean, Byte,
    // Integer or Single: Single / Integer gives a Single, Long / Single and Integer / Integer give
    // Doubles.
    bool single = (a.type() == VarType::Single || b.type() == VarType::Single) && narrow(a) && narrow(b);
    if (single) {
        float f = static_cast<float>(r);
        if (std::isfinite(f)) return Variant(f);
    }
    return Variant(r);
}

Variant concat(const Variant& a, const Variant& b) {
    // Only two Nulls give Null; a single Null acts as empty text, so Null & "a" is "a".
    if (a.isNull() && b.isNull()) return Variant::null();
    std::string s = a.isNull() ? std::string() : a.toString();
    s += b.isNull() ? std::string() : b.toString();
    return Variant(std::move(s));
}

}  // namespace com
