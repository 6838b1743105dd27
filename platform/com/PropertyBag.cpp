/*
 * Keeps named Variant values in entries_, with every name stored in the single names_ buffer, and
 * finds them through slots_, an open-addressed index keyed by a case-folded hash. The cursor next_
 * lets reads and writes that follow write order skip the hash. WriteProperty updates a value in
 * place or appends it and indexes it; remove erases an entry and rebuilds the whole index. save
 * writes the format tag and then one line per entry. load parses into a temporary bag through
 * Reader, rejecting damaged data and repeated names, and moves the result into this bag only after
 * the whole text has parsed.
 */
#include "platform/com/PropertyBag.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"

namespace com {

namespace {

// The first line of the text form; the program that keeps the bags names its format.
std::string& formatTag() {
    // One tag is shared by every bag in the process; setFormatTag replaces it, and load accepts
    // only data that starts with exactly these bytes.
    static std::string tag = "PROPBAG1\n";
    return tag;
}
// value(depth) fails once depth passes this bound, so arrays nested more deeply are rejected
// instead of recursing further.
constexpr int kMaxDepth = 64;

// Names fold as the C locale does: A-Z only.
constexpr unsigned char fold(char c) {
    // Bytes of 128 and above stay unchanged, so non-ASCII letters only match byte for byte; this
    // must fold exactly as foldWord does, or hashOf and sameFolded would disagree.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// ---- Writing -------------------------------------------------------------------------------
//
// One entry per line: <name length>:<name>=<value>. A value is a kind letter and its payload:
//   E  N  T  F               Empty, Null, True, False
//   y<n>;  i<n>;  l<n>;      Byte, Integer, Long
//   f<8 hex>;  d<16 hex>;    Single, Double (bit patterns)
//   t<16 hex>;               Date (bit pattern of the serial)
//   c<n>;  m<n>,<scale>;     Currency (scaled by 10000), Decimal
//   e<n>;                    error value
//   s<length>:<bytes>        String
//   b<lbound>,<length>:<hex> Byte array
//   a<vartype>,<lbound>,<count>:<values>   any other array

template <class Bits>
void putHex(std::string& out, Bits bits) {
    // Writes a fixed width of two digits per byte, most significant first and in upper case, which
    // is the only case Reader::hex accepts; for example the byte 0x3C becomes "3C".
    static const char* kHex = "0123456789ABCDEF";
    for (int shift = static_cast<int>(sizeof(Bits)) * 8 - 4; shift >= 0; shift -= 4) out += kHex[(bits >> shift) & 0xF];
}

template <class Int>
void putInt(std::string& out, Int v) {
    // 24 characters hold any 64-bit integer, which needs at most 20 digits and a sign.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

// A kind letter, a number and the terminator: "l-5;".
template <class Int>
void putNumber(std::string& out, char kind, Int v) {
    out += kind;
    putInt(out, v);
    out += ';';
}

// Builds the digits of the magnitude from the last one forward; for example -125 gives "5", then
// "25", then "125", and finally "-125".
std::string int128Text(__int128 v) {
    bool neg = v < 0;
    unsigned __int128 m = neg ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    return neg ? "-" + s : s;
}

// Each value starts with its kind letter, so the reader can rebuild the exact type; any kind not
// listed here, such as an object, raises Type mismatch.
void putValue(std::string& out, const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            out += 'E';
            break;
        case VarType::Null:
            out += 'N';
            break;
        case VarType::Boolean:
            out += v.asBool() ? 'T' : 'F';
            break;
        case VarType::Byte:
            putNumber(out, 'y', static_cast<int>(v.asByte()));
            break;
        case VarType::Integer:
            putNumber(out, 'i', static_cast<int>(v.asInteger()));
            break;
        case VarType::Long:
            putNumber(out, 'l', v.asLong());
            break;
        case VarType::Single: {
            float f = v.asSingle();
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            out += 'f';
            putHex(out, bits);
            out += ';';
            break;
        }
        case VarType::Double:
        case VarType::Date: {
            // Date and Double share the bit-pattern form and differ only in their letter; the
            // reader checks the date range only for 't'.
            double d = v.type() == VarType::Date ? v.asDate().value : v.asDouble();
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            out += v.type() == VarType::Date ? 't' : 'd';
            putHex(out, bits);
            out += ';';
            break;
        }
        case VarType::Currency:
            putNumber(out, 'c', v.asCurrency().scaled);
            break;
        case VarType::Decimal: {
            Decimal d = v.asDecimal();
            out += 'm' + int128Text(d.mantissa) + ',' + std::to_string(d.scale) + ';';
            break;
        }
        case VarType::Error:
            out += 'e' + v.toString().substr(6) + ';';
            break;
        case VarType::String: {
            const std::string& s = v.asString();
            out += 's';
            // The byte length comes first, so a string may hold newlines, '=' or any other byte,
            // and the reader takes exactly that many bytes back.
            putInt(out, s.size());
            out += ':';
            out += s;
            break;
        }
        case VarType::Array: {
            const Array& a = v.asArray();
            // Byte arrays write two hex digits per byte; other arrays write each item with its own
            // kind letter, which the reader checks against the element type.
            if (a.elementType == VarType::Byte) {
                out += 'b' + std::to_string(a.lowerBound) + ',' + std::to_string(a.bytes.size()) + ':';
                for (uint8_t b : a.bytes) putHex(out, b);
            } else {
                out += 'a' + std::to_string(static_cast<int>(a.elementType)) + ',' + std::to_string(a.lowerBound) +
                       ',' + std::to_string(a.items.size()) + ':';
                for (const auto& item : a.items) putValue(out, item);
            }
            break;
        }
        default:
            throw Error(err::TypeMismatch, "PropertyBag", "An object value cannot be saved in a property bag");
    }
}

// ---- Reading -------------------------------------------------------------------------------

class Reader {
  public:
    // Positions count from the first byte after the format tag, so the byte numbers in error
    // messages are relative to that point.
    explicit Reader(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ >= s_.size(); }
    size_t remaining() const { return s_.size() - pos_; }

    [[noreturn]] void fail(const char* what) const {
        throw Error(err::BadFileFormat, "PropertyBag",
                    "The saved property data is damaged at byte " + std::to_string(pos_) + ": " + what);
    }

    char next() {
        if (atEnd()) fail("unexpected end");
        return s_[pos_++];
    }
    void expect(char c) {
        if (next() != c) {
            // Steps back so that the reported position is the offending character itself, not the
            // one after it.
            --pos_;
            fail("unexpected character");
        }
    }
    std::string_view take(size_t n) {
        // Comparing n with the remaining length, rather than adding it to pos_, cannot overflow
        // for a huge length.
        if (n > remaining()) fail("length past the end");
        auto r = s_.substr(pos_, n);
        pos_ += n;
        return r;
    }
    // A decimal integer within [lo, hi], then the terminator.
    __int128 integer(__int128 lo, __int128 hi, char terminator) {
        bool neg = false;
        if (!atEnd() && s_[pos_] == '-') {
            neg = true;
            ++pos_;
        }
        __int128 v = 0;
        size_t digits = 0;
        while (!atEnd() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            // Thirty digits stay far below the __int128 limit of about 1.7e38, so v cannot
            // overflow before the range check; leading zeros count as digits too.
            if (++digits > 30) fail("number too long");
            v = v * 10 + (s_[pos_++] - '0');
        }
        if (digits == 0) fail("number expected");
        // The sign is applied before the range check, so the smallest value of a type, such as
        // INT64_MIN, passes: its magnitude still fits in __int128.
        if (neg) v = -v;
        if (v < lo || v > hi) fail("number out of range");
        expect(terminator);
        return v;
    }
    template <class Bits>
    Bits hex() {
        Bits v = 0;
        for (size_t i = 0; i < sizeof(Bits) * 2; ++i) {
            char c = next();
            // Only 0-9 and A-F are accepted, which matches what putHex writes.
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) fail("hex digit expected");
            v = static_cast<Bits>((v << 4) | static_cast<Bits>(d));
        }
        return v;
    }

    Variant value(int depth) {
        if (depth > kMaxDepth) fail("arrays nested too deeply");
        char kind = next();
        switch (kind) {
            case 'E':
                return {};
            case 'N':
                return Variant::null();
            case 'T':
                return Variant(true);
            case 'F':
                return Variant(false);
            case 'y':
                return Variant(static_cast<uint8_t>(integer(0, 255, ';')));
            case 'i':
                return Variant(static_cast<int16_t>(integer(INT16_MIN, INT16_MAX, ';')));
            case 'l':
                return Variant(static_cast<int32_t>(integer(INT32_MIN, INT32_MAX, ';')));
            case 'e':
                return Variant(ErrorValue{static_cast<int32_t>(integer(INT32_MIN, INT32_MAX, ';'))});
            case 'c':
                return Variant(Currency{static_cast<int64_t>(integer(INT64_MIN, INT64_MAX, ';'))});
            case 'f': {
                auto bits = hex<uint32_t>();
                expect(';');
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return Variant(f);
            }
            case 'd':
            case 't': {
                auto bits = hex<uint64_t>();
                expect(';');
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (kind == 'd') return Variant(d);
                // No date outside the calendar (100-01-01 to 9999-12-31) is ever saved.
                if (!(d >= -657434.0 && d < 2958466.0)) fail("date out of range");
                return Variant(Date{d});
            }
            case 'm': {
                // A Decimal mantissa holds at most 96 bits and its scale is 0 to 28; anything
                // outside these bounds fails as out of range.
                const __int128 max = (static_cast<__int128>(1) << 96) - 1;
                __int128 m = integer(-max, max, ',');
                auto scale = static_cast<uint8_t>(integer(0, 28, ';'));
                return Variant(Decimal{m, scale});
            }
            case 's': {
                // The length is bounded by INT32_MAX here and then by the remaining text in take,
                // which fails before any string is built.
                auto n = static_cast<size_t>(integer(0, INT32_MAX, ':'));
                return Variant(std::string(take(n)));
            }
            case 'b': {
                auto lb = static_cast<int32_t>(integer(INT32_MIN, INT32_MAX, ','));
                auto n = static_cast<size_t>(integer(0, INT32_MAX, ':'));
                // Each byte takes two hex digits, so a length above half the remaining text cannot
                // be valid; the check comes before reserve, so a false huge length allocates
                // nothing.
                if (n > remaining() / 2) fail("length past the end");
                Array a;
                a.elementType = VarType::Byte;
                a.lowerBound = lb;
                a.bytes.reserve(n);
                for (size_t i = 0; i < n; ++i) a.bytes.push_back(hex<uint8_t>());
                return Variant(std::move(a));
            }
            case 'a': {
                // Arrays of these element kinds are never saved: Byte arrays have their own form,
                // and 13, 15 and 16 name no kind.
                const auto code = static_cast<int64_t>(integer(0, 17, ','));
                constexpr int64_t kNoArrayKinds[] = {static_cast<int64_t>(VarType::Empty),
                                                     static_cast<int64_t>(VarType::Null),
                                                     static_cast<int64_t>(VarType::Object),
                                                     static_cast<int64_t>(VarType::Byte),
                                                     13,
                                                     15,
                                                     16};
                if (std::find(std::begin(kNoArrayKinds), std::end(kNoArrayKinds), code) != std::end(kNoArrayKinds))
                    fail("bad array element type");
                const auto et = static_cast<VarType>(code);
                auto lb = static_cast<int32_t>(integer(INT32_MIN, INT32_MAX, ','));
                auto n = static_cast<size_t>(integer(0, INT32_MAX, ':'));
                // Every item takes at least one character, so a count above the remaining length
                // is impossible; this also bounds the reserve.
                if (n > remaining()) fail("count past the end");
                Array a;
                a.elementType = et;
                a.lowerBound = lb;
                a.items.reserve(n);
                for (size_t i = 0; i < n; ++i) {
                    Variant item = value(depth + 1);
                    // An array of Variant may mix kinds; any other array must hold items of
                    // exactly its element type.
                    if (et != VarType::Variant && item.type() != et) fail("array element of the wrong kind");
                    a.items.push_back(std::move(item));
                }
                return Variant(std::move(a));
            }
            default:
                // Steps back so the error names the position of the unknown letter.
                --pos_;
                fail("unknown value kind");
        }
    }

  private:
    std::string_view s_;
    size_t pos_ = 0;
};

// Eight bytes at once: A-Z become a-z, every other byte stays.
uint64_t foldWord(uint64_t x) {
    // Each byte is first cut to 7 bits, so adding 0x25 or 0x3F can never carry into the next byte.
    // For example 'A' (0x41) gives 0x66 in aboveZ (high bit clear) and 0x80 in fromA (high bit
    // set), so upper is 0x80, which shifted right by two is 0x20, and OR-ing gives 'a'. For '['
    // (0x5B), aboveZ reaches 0x80 and the byte is excluded. ~x excludes bytes that already have
    // their high bit set.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t low7 = x & (0x7F * kOnes);
    const uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;  // high bit set where byte > 'Z'
    const uint64_t fromA = low7 + (0x80 - 'A') * kOnes;   // high bit set where byte >= 'A'
    const uint64_t upper = (fromA & ~aboveZ & ~x) & (0x80 * kOnes);
    return x | (upper >> 2);
}

// An exact compare settles the common case; otherwise the names are compared byte by byte after
// folding.
bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

// Hashes eight folded bytes at a time and pads the last partial word with zero bytes; the length
// goes into the seed, so a name and the same name with trailing zero bytes still hash apart. Names
// that differ only in A-Z case hash alike, which locate relies on.
uint32_t PropertyBag::hashOf(std::string_view name) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, name.data() + i, 8);
        h = (std::rotl(h, 5) ^ foldWord(w)) * 0xFF51AFD7ED558CCDull;
    }
    if (i < name.size()) {
        uint64_t w = 0;
        std::memcpy(&w, name.data() + i, name.size() - i);
        h = (std::rotl(h, 5) ^ foldWord(w)) * 0xFF51AFD7ED558CCDull;
    }
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

// Linear probing from hash & mask stops at the first free slot. This ends only because the index
// is always kept at most half full, so a free slot always exists.
size_t PropertyBag::locate(std::string_view name, uint32_t hash) const {
    if (slots_.empty()) return npos;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.entry == 0) return npos;
        if (s.hash == hash && sameFolded(nameOf(entries_[s.entry - 1]), name)) return s.entry - 1;
    }
}

// Does not check for duplicates: the caller must know the slot's entry is not indexed yet.
void PropertyBag::place(Slot slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = slot.hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = slot;
}

// entries_ already holds the new entry. The index doubles (at least 16 slots) once more than half
// of it would be used; for example a ninth entry in 16 slots gives 18 > 16, so the index grows to
// 32. An empty index grows to 16 at the first entry.
void PropertyBag::indexLast(uint32_t hash) {
    if (entries_.size() * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
        for (const Slot& s : old)
            if (s.entry != 0) place(s);
    }
    place({static_cast<uint32_t>(entries_.size()), hash});
}

// The guess at next_ matches exact case only; any other spelling goes through the folded hash.
// next_ changes even in const reads, which is why it is mutable.
size_t PropertyBag::lookup(std::string_view name) const {
    // An exact match is the one entry whose name folds to name's: names are unique folded.
    if (next_ < entries_.size() && nameOf(entries_[next_]) == name) return next_++;
    const size_t at = locate(name, hashOf(name));
    if (at != npos) next_ = at + 1;
    return at;
}

void PropertyBag::append(std::string_view name, Variant&& value) {
    entries_.emplace_back(names_.size(), name.size(), std::move(value));
    names_.append(name);
}

// The index is rebuilt only when it is too small for n names; bit_ceil keeps its size a power of
// two, which the mask in locate and place needs.
void PropertyBag::reserve(size_t n) {
    entries_.reserve(n);
    names_.reserve(n * 24);  // a typical name
    if (slots_.size() < n * 2) {
        slots_.assign(std::bit_ceil(std::max<size_t>(16, n * 2)), Slot{});
        for (size_t i = 0; i < entries_.size(); ++i) place({static_cast<uint32_t>(i + 1), hashOf(nameOf(entries_[i]))});
    }
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    const size_t at = lookup(name);
    return at == npos ? defaultValue : entries_[at].value;
}

// Setting next_ past the written entry lets the next write, in the usual write order, take the
// exact-match path above.
void PropertyBag::WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue) {
    if (value.same(defaultValue)) {
        remove(name);
        return;
    }
    if (next_ < entries_.size() && nameOf(entries_[next_]) == name) {
        entries_[next_++].value = value;
        return;
    }
    const uint32_t hash = hashOf(name);
    const size_t at = locate(name, hash);
    if (at != npos) {
        entries_[at].value = value;
        next_ = at + 1;
        return;
    }
    append(name, Variant(value));
    indexLast(hash);
    next_ = entries_.size();
}

const Variant* PropertyBag::find(std::string_view name) const {
    const size_t at = lookup(name);
    return at == npos ? nullptr : &entries_[at].value;
}

bool PropertyBag::contains(std::string_view name) const { return lookup(name) != npos; }

// Erasing shifts every later entry down by one, so every slot number after it becomes stale; that
// is why reindex rebuilds the whole index each time. next_ then points to the entry that followed
// the removed one.
void PropertyBag::remove(std::string_view name) {
    const size_t at = lookup(name);
    if (at == npos) return;
    unusedNameBytes_ += entries_[at].nameLength;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    next_ = at;
    // Names written and removed over and over do not pile up.
    if (unusedNameBytes_ > names_.size() / 2) {
        // Compaction copies only the live names and rewrites each entry's nameAt to its new
        // offset.
        std::string kept;
        kept.reserve(names_.size() - unusedNameBytes_);
        for (auto& e : entries_) {
            const std::string_view n = nameOf(e);
            e.nameAt = kept.size();
            kept.append(n);
        }
        names_ = std::move(kept);
        unusedNameBytes_ = 0;
    }
    reindex();
}

void PropertyBag::clear() {
    entries_.clear();
    names_.clear();
    unusedNameBytes_ = 0;
    slots_.clear();
    next_ = 0;
}

std::vector<std::string> PropertyBag::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.emplace_back(nameOf(e));
    return out;
}

// Sized from the current count, so after removals the index may also shrink, while staying at
// least 16 slots and a power of two.
void PropertyBag::reindex() {
    slots_.assign(std::bit_ceil(std::max<size_t>(16, entries_.size() * 2)), Slot{});
    for (size_t i = 0; i < entries_.size(); ++i) place({static_cast<uint32_t>(i + 1), hashOf(nameOf(entries_[i]))});
}

void PropertyBag::setFormatTag(std::string_view tag) {
    std::string line(tag);
    // An empty tag becomes a bare line break.
    if (line.empty() || line.back() != '\n') line += '\n';
    formatTag() = std::move(line);
}

std::string PropertyBag::save() const {
    const std::string& kMagic = formatTag();
    std::string out(kMagic);
    // Name and line end, and a typical value beside them: grows past it at most once or twice.
    out.reserve(kMagic.size() + names_.size() + entries_.size() * 32);
    for (const auto& e : entries_) {
        putInt(out, e.nameLength);
        out += ':';
        out += nameOf(e);
        out += '=';
        putValue(out, e.value);
        out += '\n';
    }
    return out;
}

void PropertyBag::load(std::string_view data) {
    const std::string& kMagic = formatTag();
    if (!data.starts_with(kMagic)) throw Error(err::BadFileFormat, "PropertyBag", "The data is no saved property bag");
    Reader r(data.substr(kMagic.size()));
    PropertyBag loaded;
    // One entry per line at most: sized once, the entries are not moved while loading. Damaged
    // data full of line breaks must not reserve much, so the hint is bounded.
    constexpr size_t kMostReserved = 1 << 16;
    // Counts the line breaks in the whole data, the tag's own included, stopping at 65536; this
    // only sizes the reservations.
    size_t lines = 0;
    const char* const end = data.data() + data.size();
    for (const char* at = data.data();
         lines < kMostReserved && (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at))));
         ++at)
        ++lines;
    loaded.entries_.reserve(lines);
    loaded.names_.reserve(std::min(data.size(), lines * 32));
    // With the index sized for every line, indexLast rarely needs to grow it while loading.
    loaded.slots_.assign(std::bit_ceil(std::max<size_t>(16, lines * 2)), Slot{});
    while (!r.atEnd()) {
        auto n = static_cast<size_t>(r.integer(0, INT32_MAX, ':'));
        const std::string_view name = r.take(n);
        r.expect('=');
        Variant v = r.value(0);
        r.expect('\n');
        const uint32_t hash = hashOf(name);
        // Duplicates are found after folding, so "Width" and "WIDTH" in one text fail, keeping
        // names unique without regard to case.
        if (loaded.locate(name, hash) != npos) r.fail("a name appears twice");
        loaded.append(name, std::move(v));
        loaded.indexLast(hash);
    }
    // Reached only once every line has parsed; any earlier failure throws and leaves this bag
    // untouched.
    entries_ = std::move(loaded.entries_);
    names_ = std::move(loaded.names_);
    unusedNameBytes_ = 0;
    slots_ = std::move(loaded.slots_);
    next_ = 0;
}

PropertyBag PropertyBag::fromSaved(std::string_view data) {
    PropertyBag bag;
    bag.load(data);
    return bag;
}

const MemberTable* PropertyBag::members() const {
    using M = Members<PropertyBag>;
    // One static table serves every bag. The lambdas convert the name argument to a string, and
    // ReadProperty's default and WriteProperty's default are optional and fall back to Empty.
    static const MemberTable table{
        M::method("ReadProperty", 1,
                  [](PropertyBag& b, std::vector<Variant>& args) {
                      if (args.empty()) throw Error(err::InvalidProcedureCall);
                      return b.ReadProperty(args[0].toString(), args.size() > 1 ? args[1] : Variant());
                  }),
        M::method("WriteProperty", 2,
                  [](PropertyBag& b, std::vector<Variant>& args) {
                      if (args.size() < 2) throw Error(err::InvalidProcedureCall);
                      b.WriteProperty(args[0].toString(), args[1], args.size() > 2 ? args[2] : Variant());
                  }),
    };
    return &table;
}

}  // namespace com
