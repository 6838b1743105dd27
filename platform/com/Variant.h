#pragma once
// com::Variant: the OLE Automation variant with the conversion, comparison and text rules
// that script code relies on. Empty is 0 or "" in expressions, Null propagates, True is -1,
// CByte/CInt/CLng round half to even and raise Overflow (6), a text that is no number raises
// Type mismatch (13). Single and Double stay apart: a Single prints with up to 7 significant
// digits, a Double with up to 15.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/TextLocale.h"

namespace com {

enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit
    Long = 3,     // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,  // element type of a Variant array only
    Decimal = 14,
    Byte = 17,
    Array = 0x2000,  // or-ed with the element type in vartype()
};

// Currency: a 64-bit integer scaled by 10000.
struct Currency {
    int64_t scaled = 0;
    friend bool operator==(Currency, Currency) = default;
};

// The mantissa on 8-byte alignment: a Variant then takes 40 bytes, not 48, and many are held.
typedef __int128 DecimalMantissa __attribute__((aligned(8)));

// Decimal: a 96-bit integer mantissa (held in 128 bits) scaled by 10^-scale, scale 0..28.
struct Decimal {
    DecimalMantissa mantissa = 0;
    uint8_t scale = 0;
};

// Date: days since 1899-12-30 00:00, the fraction is the time of day.
struct Date {
    double value = 0;
};

// An error value (CVErr), e.g. a missing optional argument.
struct ErrorValue {
    int32_t code = 0;
};

class Variant;

// A one-dimensional array with its lower bound. Byte arrays keep their bytes packed.
struct Array {
    VarType elementType = VarType::Variant;
    int32_t lowerBound = 0;
    std::vector<Variant> items;  // every element type but Byte
    std::vector<uint8_t> bytes;  // element type Byte

    int32_t count() const;
    int32_t upperBound() const { return lowerBound + count() - 1; }
};

class Variant {
  public:
    Variant() = default;  // Empty
    Variant(bool v) : v_(v) {}
    Variant(uint8_t v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(Decimal v) : v_(v) {}
    Variant(Date v) : v_(v) {}
    Variant(ErrorValue v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(ObjectPtr v) : v_(std::move(v)) {}  // nullptr is Nothing (type Object)
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> v) : v_(ObjectPtr(std::move(v))) {}
    Variant(Array v);
    Variant(std::vector<uint8_t> bytes);  // Byte array with lower bound 0
    // A plain int is int32_t (a Long); the wider and unsigned kinds are deliberately not
    // implicit: say which width you mean.
    Variant(int64_t) = delete;
    Variant(unsigned) = delete;

    static Variant null();
    static Variant nothing() { return Variant(ObjectPtr()); }
    static Variant array(VarType elementType, std::vector<Variant> items, int32_t lowerBound = 0);

    // Kind
    VarType type() const;      // the kind; Array for an array
    uint16_t vartype() const;  // VarType(): Array | element type for arrays
    bool isEmpty() const;
    bool isNull() const;
    bool isObject() const;   // an object reference, Nothing included
    bool isNothing() const;  // the object reference Nothing
    bool isArray() const;
    bool isByteArray() const;
    bool isString() const;
    bool isNumber() const;  // Byte..Decimal, Boolean excluded
    bool isError() const;

    // Direct access (no conversion); the kind must match or Type mismatch is raised.
    bool asBool() const;
    uint8_t asByte() const;
    int16_t asInteger() const;
    int32_t asLong() const;
    float asSingle() const;
    double asDouble() const;
    const std::string& asString() const;
    const ObjectPtr& asObject() const;
    Date asDate() const;
    Currency asCurrency() const;
    Decimal asDecimal() const;
    const Array& asArray() const;
    Array& asArray();  // copy on write
    const std::vector<uint8_t>& asBytes() const;

    // OLE conversions (CBool, CByte, CInt, CLng, CSng, CDbl, CCur, CDate, CStr).
    // Text is read with the current locale (com::textLocale(), which os::Locale sets) as a script
    // host does.
    bool toBool() const;
    uint8_t toByte() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    Date toDate() const;
    Decimal toDecimal() const;
    std::string toString() const;
    // The Variant changed to another kind (VariantChangeType); Empty and Null stay as they are
    // only where OLE keeps them.
    Variant changeType(VarType t) const;

    template <class T>
    std::shared_ptr<T> toObject() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // Array access (lower-bound based index). Out of range raises Subscript out of range (9).
    int32_t lbound() const;
    int32_t ubound() const;
    Variant at(int32_t index) const;
    void setAt(int32_t index, const Variant& v);

    // Identity of kind and value (no conversion); arrays compare element by element.
    bool same(const Variant& other) const;

  public:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) = default;
    };

  private:
    std::variant<std::monostate, NullTag, bool, uint8_t, int16_t, int32_t, float, double, Currency, Decimal, Date,
                 ErrorValue, std::string, ObjectPtr, std::shared_ptr<Array>>
        v_;
};

// The comparison of two variants as the script operators do it (Empty as 0 or "", numbers
// against numbers by value, a number against a numeric text by value, text by binary compare,
// or without regard to case when textCompare). Null on either side gives Null.
// Returns -1, 0, 1 in a Long, or Null.
Variant compare(const Variant& a, const Variant& b, bool textCompare = false);
// True when compare(a, b) is 0; Null counts as not equal.
bool equals(const Variant& a, const Variant& b, bool textCompare = false);

// IsNumeric and IsDate.
bool isNumeric(const Variant& v);
bool isDate(const Variant& v);

// A number as a person reads what they typed, where the conversions above would read another: the
// locale's separators, a group separator only between groups of three digits before the decimal
// separator ("1,500", never "1,5" as 15), the whole text or nothing. pointIsDecimal reads the point
// as the decimal separator whatever the locale. Blanks around, a sign and an "e" exponent are
// read; the conversions' &H/&O literals and "d" exponent are no number a person reads. A magnitude
// beyond a double is TooLarge (out: an infinity), a value other than zero below its smallest
// TooSmall (out: zero), for the caller to report.
enum class TypedNumber { Read, NoNumber, TooLarge, TooSmall };
TypedNumber readTypedNumber(std::string_view text, double& out, bool pointIsDecimal = false);

// Dates: DateSerial, TimeSerial and the calendar parts of a date (time rounded to the second).
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int weekday = 7;  // 1 = Sunday ... 7 = Saturday
};
Date dateSerial(int year, int month, int day);  // month and day may run over, as DateSerial allows
Date timeSerial(int hour, int minute, int second);
DateParts dateParts(Date d);
// Date text as CDate reads it: "yyyy-mm-dd", the locale's short date order, optionally followed
// by a time "hh:nn[:ss]" with AM/PM; or a time alone. False when the text is no date.
bool parseDate(std::string_view text, Date& out);

// TypeName and VarType.
std::string typeName(const Variant& v);

// Format with a user pattern ("0.0##", "0.000", "0.00E+00", "#,##0.00", "00") or a named
// format ("General Number", "Fixed", "Standard", "Percent", "Scientific", "General Date",
// "Short Date", "Long Time" ...). The decimal separator comes from the locale.
std::string format(const Variant& v, std::string_view pattern);

// Arithmetic the scripts rely on, with the OLE result kinds and Null propagation.
Variant add(const Variant& a, const Variant& b);  // + (text + text concatenates)
Variant sub(const Variant& a, const Variant& b);
Variant mul(const Variant& a, const Variant& b);
Variant div(const Variant& a, const Variant& b);     // / (Double, or Single for Single operands)
Variant concat(const Variant& a, const Variant& b);  // &

// Character-counted text helpers (UTF-8 aware): Len, Left, Mid, Right, UCase, LCase, Trim.
int32_t len(std::string_view s);
std::string left(std::string_view s, int32_t n);
std::string right(std::string_view s, int32_t n);
std::string mid(std::string_view s, int32_t start1, int32_t n = -1);
std::string ucase(std::string_view s);
std::string lcase(std::string_view s);
std::string trim(std::string_view s);

}  // namespace com
