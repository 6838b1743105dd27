#include "platform/com/Variant.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/com/Error.h"
#include "platform/com/VariantInternal.h"

namespace com {

namespace {

// Positions of the alternatives in Variant::v_.
enum Kind : size_t {
    kEmpty,
    kNull,
    kBool,
    kByte,
    kInteger,
    kLong,
    kSingle,
    kDouble,
    kCurrency,
    kDecimal,
    kDate,
    kError,
    kString,
    kObject,
    kArray
};

// Conversion failures are thrown as Error with the given err:: number rather than returned as a
// status.
[[noreturn]] void raise(int32_t number) { throw Error(number); }

// Indexed by v_.index(), so its entries must follow the Kind order, which in turn must match the
// order of v_'s alternatives in the header.
constexpr VarType kKindType[] = {VarType::Empty, VarType::Null,   VarType::Boolean, VarType::Byte,     VarType::Integer,
                                 VarType::Long,  VarType::Single, VarType::Double,  VarType::Currency, VarType::Decimal,
                                 VarType::Date,  VarType::Error,  VarType::String,  VarType::Object,   VarType::Array};

// ---- Decimal -------------------------------------------------------------------------------

constexpr int kMaxDecimalScale = 28;
// 2^96 - 1, the largest magnitude a 96-bit mantissa holds; decimalFromReal's bound is this value
// at scale 0.
const __int128 kMaxDecimalMantissa = (static_cast<__int128>(1) << 96) - 1;

long double decimalToLongDouble(Decimal d) {
    // Exact only while the mantissa fits long double's precision; a longer mantissa is rounded
    // before the division by 10^scale.
    return static_cast<long double>(d.mantissa) / std::pow(10.0L, static_cast<long double>(d.scale));
}

// Drops trailing zeros of the fraction so equal values have one form.
Decimal normalize(Decimal d) {
    while (d.scale > 0 && d.mantissa % 10 == 0) {
        d.mantissa /= 10;
        --d.scale;
    }
    return d;
}

// Reads "[-]d.ddde[+-]xx" exactly: the digits a printf of the value chose are the decimal's digits.
Decimal decimalFromScientific(const char* buf) {
    const char* p = buf;
    bool neg = *p == '-';
    if (neg) ++p;
    std::string digits;
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    // The exponent text after the 'e' is read by atoi, which takes its sign.
    int exp10 = *p ? std::atoi(p + 1) : 0;
    // Scale is chosen so that digits times 10^-scale is the value: "1.5e+02" gives digits "15" and
    // scale 2 - 1 - 2 = -1, padded below to "150" at scale 0.
    int scale = static_cast<int>(digits.size()) - 1 - exp10;
    // A very small value leaves more than 28 fraction digits; each pass drops one and carries a
    // round-up through trailing nines, so "1996" losing its 6 becomes "200", and "996" becomes
    // "100" with a new leading 1.
    while (scale > kMaxDecimalScale && !digits.empty()) {
        // round the last digit away, half away from zero
        bool up = digits.back() >= '5';
        digits.pop_back();
        --scale;
        if (up) {
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
            else
                digits.insert(digits.begin(), '1');
        }
    }
    // A negative scale stands for whole tens; they are written out as zeros because Decimal's
    // scale is unsigned.
    while (scale < 0) {
        digits += '0';
        ++scale;
    }
    // Up to 30 digits stay below 10^30, far inside __int128, so the accumulation cannot overflow;
    // the mantissa check then holds it to 96 bits.
    if (digits.size() > 30) raise(err::Overflow);
    __int128 m = 0;
    for (char c : digits) m = m * 10 + (c - '0');
    if (m > kMaxDecimalMantissa) raise(err::Overflow);
    // Padding and rounding can leave trailing zeros; normalize gives the value its single form.
    return normalize({neg ? -m : m, static_cast<uint8_t>(scale)});
}

// A real number with the significant digits of its kind, as a Decimal.
Decimal decimalFromReal(double x, int significant) {
    // Rejects NaN, infinities and anything beyond the largest Decimal, kMaxDecimalMantissa at
    // scale 0, before any text is made.
    if (!std::isfinite(x) || std::fabs(x) > 7.9228162514264337593543950335e28) raise(err::Overflow);
    // Zero, -0 included, becomes mantissa 0 at scale 0 without going through text.
    if (x == 0) return {};
    char buf[64];
    // Printing significant - 1 fraction digits in %e form gives exactly significant digits, so
    // with 15 the double 0.1 prints "1.00000000000000e-01" and becomes the Decimal 0.1, not the
    // binary value's longer expansion.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, x);
    return decimalFromScientific(buf);
}

std::string decimalText(Decimal d, const std::string& point) {
    // Normalizing first keeps zeros out of the fraction: 1500 at scale 3 prints as 1.5.
    d = normalize(d);
    bool neg = d.mantissa < 0;
    unsigned __int128 m = neg ? static_cast<unsigned __int128>(-d.mantissa) : d.mantissa;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    while (static_cast<int>(digits.size()) <= d.scale) digits.insert(digits.begin(), '0');
    // The leading zeros padded above leave at least one digit before the point: mantissa 5 at
    // scale 3 gives digits "0005" and the text "0.005".
    std::string out = neg ? "-" : "";
    out += digits.substr(0, digits.size() - d.scale);
    if (d.scale) out += point + digits.substr(digits.size() - d.scale);
    return out;
}

// ---- Currency ------------------------------------------------------------------------------

Currency currencyFromDouble(long double x) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even:
    // 1.23456 scales to 12345.6 and is stored as 12346.
    long double s = std::nearbyint(x * 10000.0L);
    // Written as a negated range test so NaN raises too; the upper bound 2^63 itself is out of the
    // int64 range.
    if (!(s >= -9223372036854775808.0L && s < 9223372036854775808.0L)) raise(err::Overflow);
    return {static_cast<int64_t>(s)};
}

std::string currencyText(Currency c, const std::string& point) {
    bool neg = c.scaled < 0;
    // Subtracting from zero in unsigned arithmetic gives the magnitude even for INT64_MIN, which
    // has no positive int64.
    uint64_t a = neg ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
    std::string out = neg ? "-" : "";
    out += std::to_string(a / 10000);
    // Only a nonzero fraction prints: 12300 gives "1" and the fraction "2300", trimmed to "1.23";
    // 10000 gives just "1".
    if (uint64_t f = a % 10000) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(f));
        std::string frac = buf;
        while (frac.back() == '0') frac.pop_back();
        out += point + frac;
    }
    return out;
}

// ---- Rounding to integers ------------------------------------------------------------------

// Round half to even, then range check: what CByte/CInt/CLng do with a real number.
int64_t roundToInteger(double x, int64_t lo, int64_t hi) {
    // NaN must be caught here, because every comparison with it is false and the range test below
    // would let it through.
    if (std::isnan(x)) raise(err::Overflow);
    double r = std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
    // The bounds used by the callers convert to double exactly; an infinity fails this test.
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) raise(err::Overflow);
    return static_cast<int64_t>(r);
}

int64_t roundCurrency(Currency c, int64_t lo, int64_t hi) {
    // Rounds the scaled integer itself so ties are exact: 25000 (2.5) gives q 2, r 5000, q even,
    // stays 2; 35000 gives 4; -35000 gives q -3, r -5000 and becomes -4.
    int64_t q = c.scaled / 10000, r = c.scaled % 10000;
    if (r > 5000 || (r == 5000 && (q & 1)))
        ++q;
    else if (r < -5000 || (r == -5000 && (q & 1)))
        --q;
    if (q < lo || q > hi) raise(err::Overflow);
    return q;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trailing NUL characters are trimmed along with blanks; leading ones are not.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// ASCII case folding byte by byte; texts of different byte lengths never match.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// &H / &O literals: up to four digits is a 16-bit value, longer a 32-bit one (as VB reads them).
bool parseRadix(std::string_view s, double& out) {
    // Needs the ampersand, a radix letter and at least one digit, so "&H" alone is no literal.
    if (s.size() < 3 || s[0] != '&') return false;
    int base = 0;
    char r = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    if (r == 'H')
        base = 16;
    else if (r == 'O')
        base = 8;
    else
        return false;
    uint64_t v = 0;
    size_t n = 0;
    for (size_t i = 2; i < s.size(); ++i, ++n) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (d >= base) return false;
        v = v * base + d;
        // Stops once past 32 bits, so an over-long literal is no number rather than a wrapped
        // value.
        if (v > 0xFFFFFFFFull) return false;
    }
    if (n == 0) return false;
    // Short literals are signed 16-bit: "&HFFFF" reads as -1 and "&H8000" as -32768, while
    // "&H0FFFF" has five digits and reads as 65535; "&HFFFFFFFF" reads as -1 through int32.
    if (v <= 0xFFFF && ((base == 16 && n <= 4) || (base == 8 && n <= 6)))
        out = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

}  // namespace

// ---- Text <-> number, shared with the format and operator sources --------------------------

namespace detail {

namespace {

// One scanner for both readings. Loose (the conversions): a group separator anywhere after a
// digit before the decimal separator, &H/&O literals and a D exponent. Typed (as a person reads
// it): a group separator only between groups of three digits, so "1,5" is no number rather than
// 15, and neither literals nor a D exponent. A magnitude beyond a double is out as an infinity,
// one below it as zero; the result tells which.
TypedNumber scanNumber(std::string_view text, std::string_view decimal, std::string_view group, bool typed,
                       double& out) {
    constexpr TypedNumber none = TypedNumber::NoNumber;
    std::string_view s = trimBlanks(text);
    if (s.empty()) return none;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        // Blanks may also follow the sign: " - 5" reads as -5.
        s = trimBlanks(s.substr(1));
    }
    if (!s.empty() && s[0] == '&') {
        // Literals are read only loosely; a sign before one negates the parsed value, so "-&H10"
        // is -16.
        if (typed || !parseRadix(s, out)) return none;
        if (neg) out = -out;
        return TypedNumber::Read;
    }
    // buf gets only digits, a '.' for the locale's decimal separator and the exponent, the form
    // from_chars reads; group separators are dropped, so the loose reading turns "1,5" into 15.
    std::string buf;
    bool digits = false, point = false, grouped = false;
    size_t groupDigits = 0;  // digits since the last group separator, or since the start
    // For the typed reading, once a group separator has been seen, the digits since it must number
    // exactly three at the decimal separator and at the end.
    const auto groupsEnd = [&] { return !typed || !grouped || groupDigits == 3; };
    size_t i = 0;
    // A second decimal separator, or a group separator after the decimal one, is not consumed
    // here, so the whole-text test later fails.
    while (i < s.size()) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            buf += c;
            digits = true;
            ++groupDigits;
            ++i;
        } else if (!point && !decimal.empty() && s.substr(i).starts_with(decimal)) {
            if (!groupsEnd()) return none;
            buf += '.';
            point = true;
            i += decimal.size();
        } else if (!point && digits && !group.empty() && s.substr(i).starts_with(group)) {
            // Before the first separator one to three digits may stand, between separators exactly
            // three: a typed "1234,567" fails here.
            if (typed && (grouped ? groupDigits != 3 : groupDigits > 3)) return none;
            grouped = true;
            groupDigits = 0;
            i += group.size();
        } else {
            break;
        }
    }
    // A typed "1,5" ends with a one-digit last group and fails here, while "1,500" passes.
    if (!digits || (!point && !groupsEnd())) return none;
    // The loose reading also takes a D exponent, stored as 'e' in buf so from_chars accepts it:
    // "1.5D3" reads 1500.
    const auto exponent = [typed](char c) { return c == 'e' || c == 'E' || (!typed && (c == 'd' || c == 'D')); };
    if (i < s.size() && exponent(s[i])) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        // An exponent marker needs digits: "1e" and "1e+" are no number.
        if (j == start) return none;
        buf += exp;
        i = j;
    }
    // Anything left after the number, as in "12abc", makes the whole text no number.
    if (i != s.size()) return none;
    double v = 0;
    TypedNumber read = TypedNumber::Read;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched: tell huge from tiny by the exponent's sign
        read = buf.find("e-") != std::string::npos ? TypedNumber::TooSmall : TypedNumber::TooLarge;
        v = read == TypedNumber::TooSmall ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc() || res.ptr != buf.data() + buf.size()) {
        return none;
    }
    // The sign is applied last, so a too-large negative text becomes minus infinity.
    out = neg ? -v : v;
    return read;
}

}  // namespace

bool parseNumber(std::string_view text, double& out) {
    const TextLocale& loc = textLocale();
    return scanNumber(text, loc.decimalSeparator, loc.groupSeparator, false, out) != TypedNumber::NoNumber;
}

std::string realText(double x, int significantDigits) {
    if (x == 0) return "0";  // no "-0"
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
    // Exactly printf's "%.*G" (the standard defines it so), at a third of the cost: the data
    // model compares numbers by their text, for every element after every change.
    char buf[64];
    // General format with a precision picks fixed or exponent form as %G does: a Single 0.1f
    // widened to 0.100000001490116 prints with 7 digits as "0.1", and 1e20 prints "1e+20", made
    // "1E+20" below.
    const auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, significantDigits).ptr;
    std::replace(buf, end, 'e', 'E');
    std::string s(buf, end);
    const std::string& point = textLocale().decimalSeparator;
    if (auto p = s.find('.'); p != std::string::npos && point != ".") s.replace(p, 1, point);
    return s;
}

}  // namespace detail

TypedNumber readTypedNumber(std::string_view text, double& out, bool pointIsDecimal) {
    const TextLocale& loc = textLocale();
    // The typed reading with both of the locale's own separators.
    if (!pointIsDecimal) return detail::scanNumber(text, loc.decimalSeparator, loc.groupSeparator, true, out);
    // The locale's group separator still groups, unless it is the point itself.
    const std::string_view group = loc.groupSeparator == "." ? std::string_view() : loc.groupSeparator;
    // With a locale grouping by ".", "1.5" then reads as 1.5 and no grouping is accepted at all.
    return detail::scanNumber(text, ".", group, true, out);
}

using detail::generalDateText;
using detail::parseNumber;
using detail::realText;

// ---- Array ---------------------------------------------------------------------------------

int32_t Array::count() const {
    // Byte arrays hold their elements in bytes and leave items empty, so the count comes from
    // whichever vector the element type uses.
    return static_cast<int32_t>(elementType == VarType::Byte ? bytes.size() : items.size());
}

// ---- Variant -------------------------------------------------------------------------------

Variant::Variant(Array v) : v_(std::make_shared<Array>(std::move(v))) {}

// A packed Byte array; lowerBound keeps its default of 0.
Variant::Variant(std::vector<uint8_t> bytes) {
    auto a = std::make_shared<Array>();
    a->elementType = VarType::Byte;
    a->bytes = std::move(bytes);
    v_ = std::move(a);
}

// Null is a tag alternative of its own, apart from Empty's monostate.
Variant Variant::null() {
    Variant v;
    v.v_ = NullTag{};
    return v;
}

// Each item is converted to the element type up front, so a Long array given Variant("7") holds
// the Long 7, and a failing conversion throws before any array exists; Variant arrays keep items
// as given.
Variant Variant::array(VarType elementType, std::vector<Variant> items, int32_t lowerBound) {
    Array a;
    a.elementType = elementType;
    a.lowerBound = lowerBound;
    if (elementType == VarType::Byte) {
        a.bytes.reserve(items.size());
        for (const auto& i : items) a.bytes.push_back(i.toByte());
    } else if (elementType == VarType::Variant) {
        a.items = std::move(items);
    } else {
        a.items.reserve(items.size());
        for (const auto& i : items) a.items.push_back(i.changeType(elementType));
    }
    return Variant(std::move(a));
}

VarType Variant::type() const { return kKindType[v_.index()]; }

// Arrays report Array or-ed with the element type: a Byte array gives 0x2000 | 17 = 0x2011, a
// Variant array 0x200C.
uint16_t Variant::vartype() const {
    if (v_.index() == kArray)
        return static_cast<uint16_t>(VarType::Array) | static_cast<uint16_t>(std::get<kArray>(v_)->elementType);
    return static_cast<uint16_t>(type());
}

bool Variant::isEmpty() const { return v_.index() == kEmpty; }
bool Variant::isNull() const { return v_.index() == kNull; }
bool Variant::isObject() const { return v_.index() == kObject; }
// Nothing is the Object alternative holding a null pointer, so isObject() is also true for it.
bool Variant::isNothing() const { return v_.index() == kObject && !std::get<kObject>(v_); }
bool Variant::isArray() const { return v_.index() == kArray; }
bool Variant::isByteArray() const { return v_.index() == kArray && std::get<kArray>(v_)->elementType == VarType::Byte; }
bool Variant::isString() const { return v_.index() == kString; }
// Relies on the Kind order from Byte through Decimal, which leaves Boolean and Date outside.
bool Variant::isNumber() const { return v_.index() >= kByte && v_.index() <= kDecimal; }
bool Variant::isError() const { return v_.index() == kError; }

// Each as accessor reads one alternative with no conversion: a Long 1 asked for with asInteger
// still raises.
bool Variant::asBool() const {
    if (auto p = std::get_if<kBool>(&v_)) return *p;
    raise(err::TypeMismatch);
}
uint8_t Variant::asByte() const {
    if (auto p = std::get_if<kByte>(&v_)) return *p;
    raise(err::TypeMismatch);
}
int16_t Variant::asInteger() const {
    if (auto p = std::get_if<kInteger>(&v_)) return *p;
    raise(err::TypeMismatch);
}
int32_t Variant::asLong() const {
    if (auto p = std::get_if<kLong>(&v_)) return *p;
    raise(err::TypeMismatch);
}
float Variant::asSingle() const {
    if (auto p = std::get_if<kSingle>(&v_)) return *p;
    raise(err::TypeMismatch);
}
double Variant::asDouble() const {
    if (auto p = std::get_if<kDouble>(&v_)) return *p;
    raise(err::TypeMismatch);
}
const std::string& Variant::asString() const {
    if (auto p = std::get_if<kString>(&v_)) return *p;
    raise(err::TypeMismatch);
}
const ObjectPtr& Variant::asObject() const {
    if (auto p = std::get_if<kObject>(&v_)) return *p;
    raise(err::TypeMismatch);
}
Date Variant::asDate() const {
    if (auto p = std::get_if<kDate>(&v_)) return *p;
    raise(err::TypeMismatch);
}
Currency Variant::asCurrency() const {
    if (auto p = std::get_if<kCurrency>(&v_)) return *p;
    raise(err::TypeMismatch);
}
Decimal Variant::asDecimal() const {
    if (auto p = std::get_if<kDecimal>(&v_)) return *p;
    raise(err::TypeMismatch);
}
const Array& Variant::asArray() const {
    if (auto p = std::get_if<kArray>(&v_)) return **p;
    raise(err::TypeMismatch);
}
Array& Variant::asArray() {
    auto p = std::get_if<kArray>(&v_);
    if (!p) raise(err::TypeMismatch);
    // Copies of a Variant share the Array; a shared one is cloned first so writes through the
    // returned reference reach only this Variant.
    if (p->use_count() > 1) *p = std::make_shared<Array>(**p);
    return **p;
}
const std::vector<uint8_t>& Variant::asBytes() const {
    const Array& a = asArray();
    if (a.elementType != VarType::Byte) raise(err::TypeMismatch);
    return a.bytes;
}

// ---- Conversions ---------------------------------------------------------------------------

bool Variant::toBool() const {
    switch (v_.index()) {
        case kEmpty:
            return false;
        case kNull:
            raise(err::InvalidUseOfNull);
        case kBool:
            return std::get<kBool>(v_);
        case kString: {
            std::string_view s = trimBlanks(std::get<kString>(v_));
            // Text is trimmed and matched without case, so " true " is True; other text must read
            // as a number, nonzero meaning True, or Type mismatch is raised.
            if (iequals(s, "True") || iequals(s, "#TRUE#")) return true;
            if (iequals(s, "False") || iequals(s, "#FALSE#")) return false;
            double d;
            if (!parseNumber(s, d)) raise(err::TypeMismatch);
            return d != 0;
        }
        case kCurrency:
            return std::get<kCurrency>(v_).scaled != 0;
        case kDecimal:
            return std::get<kDecimal>(v_).mantissa != 0;
        default:
            return toDouble() != 0;
    }
}

uint8_t Variant::toByte() const {
    switch (v_.index()) {
        case kByte:
            return std::get<kByte>(v_);
        case kCurrency:
            return static_cast<uint8_t>(roundCurrency(std::get<kCurrency>(v_), 0, 255));
        default:
            return static_cast<uint8_t>(roundToInteger(toDouble(), 0, 255));
    }
}

int16_t Variant::toInteger() const {
    switch (v_.index()) {
        case kInteger:
            return std::get<kInteger>(v_);
        case kCurrency:
            return static_cast<int16_t>(roundCurrency(std::get<kCurrency>(v_), -32768, 32767));
        default:
            return static_cast<int16_t>(roundToInteger(toDouble(), -32768, 32767));
    }
}

// The same scheme as toByte over the 32-bit range.
int32_t Variant::toLong() const {
    switch (v_.index()) {
        case kLong:
            return std::get<kLong>(v_);
        case kCurrency:
            return static_cast<int32_t>(roundCurrency(std::get<kCurrency>(v_), INT32_MIN, INT32_MAX));
        default:
            return static_cast<int32_t>(roundToInteger(toDouble(), INT32_MIN, INT32_MAX));
    }
}

float Variant::toSingle() const {
    if (auto p = std::get_if<kSingle>(&v_)) return *p;
    double d = toDouble();
    // Doubles above FLT_MAX but under the threshold become plus or minus FLT_MAX rather than an
    // infinity; infinities skip this branch and convert as infinities.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
        // values just above the largest Single still round down to it
        if (std::fabs(d) >= 3.4028235677973366e38) raise(err::Overflow);
        return d < 0 ? -FLT_MAX : FLT_MAX;
    }
    return static_cast<float>(d);
}

double Variant::toDouble() const {
    switch (v_.index()) {
        case kEmpty:
            return 0;
        case kNull:
            raise(err::InvalidUseOfNull);
        case kBool:
            return std::get<kBool>(v_) ? -1 : 0;
        case kByte:
            return std::get<kByte>(v_);
        case kInteger:
            return std::get<kInteger>(v_);
        case kLong:
            return std::get<kLong>(v_);
        case kSingle:
            return std::get<kSingle>(v_);
        case kDouble:
            return std::get<kDouble>(v_);
        case kCurrency:
            // Undoes the 10000 scale: 12345 gives 1.2345.
            return static_cast<double>(std::get<kCurrency>(v_).scaled) / 10000.0;
        case kDecimal:
            return static_cast<double>(decimalToLongDouble(std::get<kDecimal>(v_)));
        case kDate:
            return std::get<kDate>(v_).value;
        case kString: {
            double d;
            if (!parseNumber(std::get<kString>(v_), d)) raise(err::TypeMismatch);
            // A text beyond double range parses as an infinity and is an Overflow here, while a
            // too-small one arrives as 0.
            if (std::isinf(d)) raise(err::Overflow);
            return d;
        }
        default:
            raise(err::TypeMismatch);
    }
}

Currency Variant::toCurrency() const {
    switch (v_.index()) {
        case kCurrency:
            return std::get<kCurrency>(v_);
        case kDecimal:
            return currencyFromDouble(decimalToLongDouble(std::get<kDecimal>(v_)));
        case kByte:
        case kInteger:
        case kLong:
        case kBool:
            return {static_cast<int64_t>(toLong()) * 10000};
        default:
            return currencyFromDouble(toDouble());
    }
}

// Currency becomes its scaled integer at scale 4, normalized: 12300 gives 123 at scale 2, that is
// 1.23. A Single keeps 7 significant digits so 0.1f becomes 0.1; Double and the remaining kinds
// keep 15. A stored Decimal is returned as held.
Decimal Variant::toDecimal() const {
    switch (v_.index()) {
        case kDecimal:
            return std::get<kDecimal>(v_);
        case kCurrency:
            return normalize({std::get<kCurrency>(v_).scaled, 4});
        case kByte:
        case kInteger:
        case kLong:
        case kBool:
            return {toLong(), 0};
        case kSingle:
            return decimalFromReal(std::get<kSingle>(v_), 7);
        default:
            return decimalFromReal(toDouble(), 15);
    }
}

Date Variant::toDate() const {
    switch (v_.index()) {
        case kDate:
            return std::get<kDate>(v_);
        case kString: {
            Date d;
            if (!parseDate(std::get<kString>(v_), d)) raise(err::TypeMismatch);
            return d;
        }
        default: {
            // Numbers, Booleans and Empty become a date through their double value.
            double d = toDouble();
            // the calendar runs from 100-01-01 to 9999-12-31
            if (!(d >= -657434.0 && d < 2958466.0)) raise(err::Overflow);
            return {d};
        }
    }
}

// Whole-number kinds print with to_string; Currency and Decimal take the locale's decimal
// separator here, Single and Double through realText; Object and Array raise Type mismatch.
std::string Variant::toString() const {
    const std::string& point = textLocale().decimalSeparator;
    switch (v_.index()) {
        case kEmpty:
            return {};
        case kNull:
            raise(err::InvalidUseOfNull);
        case kBool:
            return std::get<kBool>(v_) ? "True" : "False";
        case kByte:
            return std::to_string(std::get<kByte>(v_));
        case kInteger:
            return std::to_string(std::get<kInteger>(v_));
        case kLong:
            return std::to_string(std::get<kLong>(v_));
        case kSingle:
            return realText(std::get<kSingle>(v_), 7);
        case kDouble:
            return realText(std::get<kDouble>(v_), 15);
        case kCurrency:
            return currencyText(std::get<kCurrency>(v_), point);
        case kDecimal:
            return decimalText(std::get<kDecimal>(v_), point);
        case kDate:
            return generalDateText(std::get<kDate>(v_));
        case kString:
            return std::get<kString>(v_);
        case kError:
            return "Error " + std::to_string(std::get<kError>(v_).code);
        default:
            raise(err::TypeMismatch);
    }
}

// Order matters: a same-kind request returns a copy even for Null, Empty and Null targets succeed
// from any kind, and only after those does a Null source raise.
Variant Variant::changeType(VarType t) const {
    if (t == VarType::Variant || t == type()) return *this;
    if (t == VarType::Empty) return {};
    if (t == VarType::Null) return null();
    if (isNull()) raise(err::InvalidUseOfNull);
    switch (t) {
        case VarType::Boolean:
            return Variant(toBool());
        case VarType::Byte:
            return Variant(toByte());
        case VarType::Integer:
            return Variant(toInteger());
        case VarType::Long:
            return Variant(toLong());
        case VarType::Single:
            return Variant(toSingle());
        case VarType::Double:
            return Variant(toDouble());
        case VarType::Currency:
            return Variant(toCurrency());
        case VarType::Decimal:
            return Variant(toDecimal());
        case VarType::Date:
            return Variant(toDate());
        case VarType::String:
            return Variant(toString());
        case VarType::Object:
            // Only Empty turns into an object, as Nothing; Error and Array targets reach the
            // default and raise.
            if (isEmpty()) return nothing();
            raise(err::TypeMismatch);
        default:
            raise(err::TypeMismatch);
    }
}

// ---- Arrays --------------------------------------------------------------------------------

int32_t Variant::lbound() const { return asArray().lowerBound; }
// An empty array's upper bound is one below its lower bound.
int32_t Variant::ubound() const { return asArray().upperBound(); }

Variant Variant::at(int32_t index) const {
    const Array& a = asArray();
    // Computed in 64 bits so index minus lowerBound cannot overflow, e.g. index INT32_MIN with
    // lowerBound 1.
    int64_t i = static_cast<int64_t>(index) - a.lowerBound;
    if (i < 0 || i >= a.count()) raise(err::SubscriptOutOfRange);
    // Packed byte elements are handed out as Byte Variants.
    if (a.elementType == VarType::Byte) return Variant(a.bytes[i]);
    return a.items[i];
}

void Variant::setAt(int32_t index, const Variant& v) {
    const Array& ca = asArray();
    int64_t i = static_cast<int64_t>(index) - ca.lowerBound;
    if (i < 0 || i >= ca.count()) raise(err::SubscriptOutOfRange);
    VarType et = ca.elementType;
    if (et == VarType::Byte) {
        // The value is converted before the store, so a conversion that raises leaves the element
        // as it was.
        uint8_t b = v.toByte();
        asArray().bytes[i] = b;
    } else {
        Variant conv = et == VarType::Variant ? v : v.changeType(et);
        asArray().items[i] = std::move(conv);
    }
}

// Kinds must match exactly: a Long 1 and an Integer 1 are not the same.
bool Variant::same(const Variant& other) const {
    if (v_.index() != other.v_.index()) return false;
    switch (v_.index()) {
        case kSingle: {
            float a = std::get<kSingle>(v_), b = std::get<kSingle>(other.v_);
            // Reals compare by bit pattern, so a NaN matches an identical NaN and 0.0 differs from
            // -0.0.
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case kDouble: {
            double a = std::get<kDouble>(v_), b = std::get<kDouble>(other.v_);
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case kDate: {
            double a = std::get<kDate>(v_).value, b = std::get<kDate>(other.v_).value;
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case kDecimal: {
            auto a = std::get<kDecimal>(v_), b = std::get<kDecimal>(other.v_);
            // Decimals compare their stored fields, so 1.0 held at scale 1 is not the same as 1 at
            // scale 0.
            return a.mantissa == b.mantissa && a.scale == b.scale;
        }
        case kError:
            return std::get<kError>(v_).code == std::get<kError>(other.v_).code;
        case kArray: {
            const Array &a = *std::get<kArray>(v_), &b = *std::get<kArray>(other.v_);
            // Element type and lower bound must match as well as the elements; byte arrays compare
            // their packed bytes.
            if (a.elementType != b.elementType || a.lowerBound != b.lowerBound) return false;
            if (a.elementType == VarType::Byte) return a.bytes == b.bytes;
            if (a.items.size() != b.items.size()) return false;
            for (size_t i = 0; i < a.items.size(); ++i)
                if (!a.items[i].same(b.items[i])) return false;
            return true;
        }
        case kEmpty:
        case kNull:
            return true;
        case kBool:
            return std::get<kBool>(v_) == std::get<kBool>(other.v_);
        case kByte:
            return std::get<kByte>(v_) == std::get<kByte>(other.v_);
        case kInteger:
            return std::get<kInteger>(v_) == std::get<kInteger>(other.v_);
        case kLong:
            return std::get<kLong>(v_) == std::get<kLong>(other.v_);
        case kCurrency:
            return std::get<kCurrency>(v_) == std::get<kCurrency>(other.v_);
        case kString:
            return std::get<kString>(v_) == std::get<kString>(other.v_);
        case kObject:
            // Objects compare by pointer identity, so two Nothings are the same.
            return std::get<kObject>(v_) == std::get<kObject>(other.v_);
    }
    return false;
}

}  // namespace com
