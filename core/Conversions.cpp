#include "core/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/com/Error.h"
#include "platform/fdt/CommunicationDocuments.h"

namespace QDV730DTM {

namespace {

constexpr int32_t kInvalidPatternString = 93;
constexpr const char* kSource = "QDV730DTM.Conversions";

// Infinite or not-a-number floats: arithmetic on them fails, so they only equal their own kind.
bool isInvalidFloat(const com::Variant& v) {
    if (v.type() == com::VarType::Single) return !std::isfinite(v.asSingle());
    if (v.type() == com::VarType::Double) return !std::isfinite(v.asDouble());
    return false;
}

// Code points of a UTF-8 text; a stray byte stands for itself so no input is rejected.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
        bool ok = (c & 0xC0) != 0x80 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            ok = (cont & 0xC0) == 0x80;
            cp = (cp << 6) | (cont & 0x3F);
        }
        out.push_back(ok ? cp : c);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

struct CharRange {
    char32_t from;
    char32_t to;
};

struct PatternToken {
    enum Kind { Literal, AnyChar, Digit, Star, Set };
    explicit PatternToken(Kind k, char32_t c = 0) : kind(k), ch(c) {}

    Kind kind;
    char32_t ch;
    bool negate = false;
    std::vector<CharRange> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
            case Literal:
                return c == ch;
            case AnyChar:
                return true;
            case Digit:
                return c >= U'0' && c <= U'9';
            case Set: {
                bool in = false;
                for (const auto& r : ranges)
                    if (c >= r.from && c <= r.to) in = true;
                return in != negate;
            }
            case Star:
                break;
        }
        return false;
    }
};

std::vector<PatternToken> parsePattern(const std::u32string& p) {
    std::vector<PatternToken> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (tokens.empty() || tokens.back().kind != PatternToken::Star) tokens.emplace_back(PatternToken::Star);
        } else if (c == U'?') {
            tokens.emplace_back(PatternToken::AnyChar);
        } else if (c == U'#') {
            tokens.emplace_back(PatternToken::Digit);
        } else if (c == U'[') {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) throw com::Error(kInvalidPatternString);
            PatternToken set(PatternToken::Set);
            size_t j = i + 1;
            if (j < close && p[j] == U'!') {
                set.negate = true;
                ++j;
            }
            for (; j < close; ++j) {
                if (j + 2 < close && p[j + 1] == U'-') {
                    if (p[j + 2] < p[j]) throw com::Error(kInvalidPatternString);
                    set.ranges.push_back({p[j], p[j + 2]});
                    j += 2;
                } else {
                    set.ranges.push_back({p[j], p[j]});
                }
            }
            // "[]" stands for the empty text: it consumes nothing.
            if (!set.ranges.empty() || set.negate) tokens.push_back(std::move(set));
            i = close;
        } else {
            tokens.emplace_back(PatternToken::Literal, c);
        }
    }
    return tokens;
}

// Single-character tokens and stars: the usual backtracking to the last star suffices.
bool matchTokens(const std::u32string& text, size_t from, const std::vector<PatternToken>& tokens) {
    size_t t = from, k = 0;
    size_t starK = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (k < tokens.size() && tokens[k].kind == PatternToken::Star) {
            starK = k++;
            starT = t;
        } else if (k < tokens.size() && tokens[k].matches(text[t])) {
            ++k;
            ++t;
        } else if (starK != std::string::npos) {
            k = starK + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (k < tokens.size() && tokens[k].kind == PatternToken::Star) ++k;
    return k == tokens.size();
}

// The plain number kinds whose texts follow from their values alone.
enum class NumberKind { Other, Integer, Single, Double };

NumberKind numberKind(const com::Variant& v) {
    switch (v.type()) {
        case com::VarType::Byte:
        case com::VarType::Integer:
        case com::VarType::Long:
            return NumberKind::Integer;
        case com::VarType::Single:
            return NumberKind::Single;
        case com::VarType::Double:
            return NumberKind::Double;
        default:
            return NumberKind::Other;
    }
}

double numberValue(const com::Variant& v, NumberKind kind) {
    switch (kind) {
        case NumberKind::Single:
            return v.asSingle();
        case NumberKind::Double:
            return v.asDouble();
        default:
            return v.toDouble();
    }
}

// The answer of the text comparison for two finite plain numbers where it follows from their
// values; nullopt when only the texts can tell (values a rounding apart, or a Single beside a
// number of another kind that it may print differently from). Singles print with 7 significant
// digits, Doubles with 15, integers exactly. Two values that print alike both lie within half a
// unit of the last printed digit of that text, so values further apart than twice that unit
// (with room to spare) never print alike.
std::optional<bool> equalByValue(const com::Variant& a, const com::Variant& b) {
    const NumberKind ka = numberKind(a), kb = numberKind(b);
    if (ka == NumberKind::Other || kb == NumberKind::Other) return std::nullopt;
    if (ka == NumberKind::Integer && kb == NumberKind::Integer) return a.toLong() == b.toLong();
    const double x = numberValue(a, ka), y = numberValue(b, kb);
    const bool anySingle = ka == NumberKind::Single || kb == NumberKind::Single;
    // Same kind, or an integer beside a Double (which prints integers up to 15 digits exactly).
    if (x == y && (ka == kb || !anySingle)) return true;
    const double unit = anySingle ? 4e-6 : 4e-14;
    if (std::fabs(x - y) > unit * std::max(std::fabs(x), std::fabs(y))) return false;
    return std::nullopt;
}

}  // namespace

void HexStrToByteArray(com::Variant& result, std::string_view hex) {
    // Every octet string has bytes: an empty text is no value of one, and a last digit without
    // its pair would make a byte up.
    if (hex.empty()) throw com::Error(com::err::TypeMismatch, kSource, "The hexadecimal text is empty");
    auto bytes = FDT::fromHex(hex);
    if (!bytes)
        throw com::Error(com::err::TypeMismatch, kSource,
                         hex.size() % 2 ? "The hexadecimal text has an odd number of digits"
                                        : "The text holds a character that is no hexadecimal digit");
    result = com::Variant(std::move(*bytes));
}

std::string ByteArrayToHexStr(const com::Variant& value) {
    if (!value.isByteArray()) return "";
    return FDT::toHex(value.asBytes());
}

bool IsVariantEqual(const com::Variant& a, const com::Variant& b) {
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray()) return false;
        if (a.lbound() != b.lbound() || a.ubound() != b.ubound()) return false;
        for (int32_t i = a.lbound(); i <= a.ubound(); ++i) {
            const com::Variant x = a.at(i), y = b.at(i);
            if (x.isArray() || y.isArray()) throw com::Error(com::err::TypeMismatch);
            const com::Variant c = com::compare(x, y);
            if (!c.isNull() && c.toLong() != 0) return false;  // Null never makes a pair unequal
        }
        return true;
    }
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    const bool invalidA = isInvalidFloat(a), invalidB = isInvalidFloat(b);
    if (invalidA || invalidB) return invalidA && invalidB;
    // Numbers are equal when they display alike: 1, 1.0 and "1" are one value to the user.
    // Most pairs are told apart or alike by value; only near misses need the texts.
    if (const auto byValue = equalByValue(a, b)) return *byValue;
    // Two texts compare exactly, whether or not they read as numbers.
    if (a.isString() && b.isString()) return a.asString() == b.asString();
    if (com::isNumeric(a) && com::isNumeric(b)) return a.toString() == b.toString();
    return com::equals(a, b);
}

std::string ValueToBitString(const com::Variant& value) {
    std::string out;
    auto appendBits = [&out](uint32_t pattern, int width) {
        for (int bit = 0; bit < width; ++bit) {
            if (!out.empty()) out += '|';
            out += (pattern >> bit) & 1u ? '1' : '0';
        }
    };
    if (value.isByteArray()) {
        for (uint8_t b : value.asBytes()) appendBits(b, 8);
        return out;
    }
    int width = 0;
    switch (value.type()) {
        case com::VarType::Byte:
            width = 8;
            break;
        case com::VarType::Integer:
            width = 16;
            break;
        case com::VarType::Long:
            width = 32;
            break;
        case com::VarType::Double:
            width = 32;
            break;
        default:
            return "";
    }
    com::Variant v = value;
    // An unsigned 32-bit number held in a double keeps its bit pattern.
    if (value.type() == com::VarType::Double && value.asDouble() > 2147483647.0)
        v = com::Variant(value.asDouble() - 4294967296.0);
    appendBits(static_cast<uint32_t>(v.toLong()), width);
    return out;
}

void MsToHourMinSec(int32_t ms, int16_t& hours, int16_t& minutes, int16_t& seconds) {
    auto narrow = [](int32_t v) {
        if (v > std::numeric_limits<int16_t>::max() || v < std::numeric_limits<int16_t>::min())
            throw com::Error(com::err::Overflow);
        return static_cast<int16_t>(v);
    };
    hours = narrow(ms / 3600000);
    minutes = narrow((ms % 3600000) / 60000);
    seconds = narrow((ms % 60000) / 1000);
}

bool IsLike(std::string_view text, std::string_view pattern) {
    return matchTokens(decodeUtf8(text), 0, parsePattern(decodeUtf8(pattern)));
}

int32_t FindLastLike(std::string_view text, std::string_view pattern, int32_t compare) {
    if (pattern.empty()) return 0;
    std::string t(text), p(pattern);
    if (compare == 1) {
        t = com::lcase(t);
        p = com::lcase(p);
    }
    const std::u32string chars = decodeUtf8(t);
    const auto tokens = parsePattern(decodeUtf8("*" + p + "*"));
    // A tail holding a match lies inside every longer tail, so the start positions bisect.
    int32_t lo = 1, hi = static_cast<int32_t>(chars.size()), result = 0;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (matchTokens(chars, static_cast<size_t>(mid - 1), tokens)) {
            result = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return result;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace QDV730DTM
