#include "platform/xml/Characters.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/com/CodePage.h"
#include "platform/xml/Document.h"

namespace xml {

bool allowedInXml(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string codePointText(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string_view collapsed(std::string_view value) {
    // Every DP-V1 answer's attributes pass here: a value without blanks costs two looks.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t first = 0, end = value.size();
    while (first < end && blank(value[first])) ++first;
    while (end > first && blank(value[end - 1])) --end;
    return value.substr(first, end - first);
}

bool nameStartCharPastAscii(uint32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool nameChar(uint32_t c) {
    return nameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

size_t utf8Sequence(std::string_view text, size_t pos, uint32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = byte(0);
    size_t length;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

const std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    classes[0] = ByteClass::End;
    for (int c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') classes[c] = ByteClass::Control;
    classes['&'] = ByteClass::Reference;
    classes['<'] = ByteClass::Less;
    classes[']'] = ByteClass::Bracket;
    for (int c = 0x80; c < 0x100; ++c) classes[c] = ByteClass::Multi;
    return classes;
}();

Reference referenceAt(const char* text, size_t available) {
    constexpr std::string_view kNoReference = "an \"&\" starts no reference (an ampersand is written \"&amp;\")";
    // A reference ends at its ';', however many digits (leading zeros) come before it. What no
    // reference holds ends the look: the next '&' at the latest, so every byte is looked at once.
    const auto ends = [](char c) {
        return c == ';' || c == '&' || c == '<' || c == '"' || c == '\'' || c == ' ' || c == '\t' || c == '\r' ||
               c == '\n' || c == '\0';
    };
    size_t end = 1;
    while (end < available && !ends(text[end])) ++end;
    Reference out;
    if (end >= available || text[end] != ';') {
        out.fault = kNoReference;
        return out;
    }
    out.length = end + 1;
    const std::string_view body(text + 1, end - 1);
    // A reference of any length is named by its start and its end.
    const auto named = [&](const char* what) {
        constexpr size_t kShown = 40, kEnd = 8;
        std::string_view written(text, out.length);
        if (written.size() <= kShown) return std::string(what) + " \"" + std::string(written) + "\"";
        const auto inside = [&](size_t at) { return (static_cast<unsigned char>(written[at]) & 0xC0) == 0x80; };
        size_t cut = kShown - kEnd - 3, tail = written.size() - kEnd;
        while (cut > 0 && inside(cut)) --cut;
        while (inside(tail)) ++tail;  // the ';' ends it
        return std::string(what) + " \"" + std::string(written.substr(0, cut)) + "..." +
               std::string(written.substr(tail)) + "\"";
    };
    if (body.starts_with('#')) {
        const bool hex = body.starts_with("#x");
        const std::string_view digits = body.substr(hex ? 2 : 1);
        const uint32_t base = hex ? 16 : 10;
        uint32_t c = 0;
        bool number = !digits.empty();
        for (const char d : digits) {
            const int v = d >= '0' && d <= '9'          ? d - '0'
                          : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                        : -1;
            if (v < 0) {
                number = false;
                break;
            }
            c = std::min<uint32_t>(c * base + static_cast<uint32_t>(v), 0x110000);  // past every character
        }
        if (!number) {
            out.kind = Reference::Malformed;
            out.fault = named("the character reference") + " is not well-formed";
        } else if (!allowedInXml(c)) {
            out.kind = Reference::NoCharacter;
            out.fault = named("the character reference") + " is no XML character";
        } else {
            out.kind = Reference::Character;
            out.character = c;
        }
        return out;
    }
    static constexpr std::pair<std::string_view, char> kPredefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : kPredefined)
        if (body == name) {
            out.kind = Reference::Character;
            out.character = static_cast<unsigned char>(c);
            return out;
        }
    if (body.empty()) {
        out.length = 0;
        out.fault = kNoReference;
    } else {
        out.kind = Reference::Undeclared;
        out.fault = named("the reference") + " names an entity never declared (only amp, lt, gt, quot and apos are)";
    }
    return out;
}

namespace {

// Whether a byte needs a look from the passes over text: a control character but a blank, '&', a
// byte past ASCII.
bool toLookAt(char c) {
    const ByteClass k = byteClass(c);
    return k != ByteClass::Plain && k != ByteClass::Less && k != ByteClass::Bracket;
}

// The bits of those of 16 bytes that need a look, or a few more (a tab, a carriage return; without
// SSE2 all sixteen), which the byte's class then settles: sixteen at a time, where a byte past
// ASCII is negative. Nearly every block needs none.
uint32_t toLookAtIn16(const char* bytes) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i controls =
        _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(controls, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')))));
#else
    for (int k = 0; k < 16; ++k)
        if (toLookAt(bytes[k])) return 0xFFFF;
    return 0;
#endif
}

// Position of the first byte at or after pos that needs a look, text.size() when none. Copied: the
// bytes passed and that one are copied to copy, at their own offsets, on the way.
template <bool Copied = false>
size_t plainRun(std::string_view text, size_t pos, char* copy = nullptr) {
    const char* const data = text.data();
    const size_t size = text.size();
    for (; pos + 16 <= size; pos += 16) {
        if constexpr (Copied) std::memcpy(copy + pos, data + pos, 16);
        for (uint32_t bits = toLookAtIn16(data + pos); bits != 0; bits &= bits - 1) {
            const size_t at = pos + static_cast<size_t>(std::countr_zero(bits));
            if (toLookAt(data[at])) return at;
        }
    }
    for (; pos < size; ++pos) {
        if constexpr (Copied) copy[pos] = data[pos];
        if (toLookAt(data[pos])) return pos;
    }
    return size;
}

// What a name may hold, in ASCII: letters, digits, '.', '-', '_' and ':'; and every byte past it.
bool inNameRun(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= ':') || u == '.' ||
           u == '-' || u == '_';
}

bool blankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the run of name bytes around pos (from its start on, to end) may be a name: it follows
// "<", "</" or "<?", or comes before "=" (an attribute's). end is set to where the run ends.
bool mayBeName(std::string_view text, size_t pos, size_t& end) {
    size_t start = pos;
    while (start > 0 && inNameRun(text[start - 1])) --start;
    end = pos;
    while (end < text.size() && inNameRun(text[end])) ++end;
    if (start == 0 || text[start - 1] == '<') return true;
    if ((text[start - 1] == '/' || text[start - 1] == '?') && (start == 1 || text[start - 2] == '<')) return true;
    size_t after = end;
    while (after < text.size() && blankByte(text[after])) ++after;
    return after == text.size() || text[after] == '=';
}

template <bool Copied>
Scanned scanBytesCopied(std::string_view text, char* copy) {
    Scanned out;
    // Each run of name bytes is looked at once: the look ends where the last one ended.
    size_t runEnd = 0;
    const auto forbidden = [&](size_t pos, uint32_t c) {
        out.plain = false;
        if (pos < out.firstForbidden) {
            out.firstForbidden = pos;
            out.forbidden = c;
        }
    };
    for (size_t pos = plainRun<Copied>(text, 0, copy); pos < text.size(); pos = plainRun<Copied>(text, pos, copy)) {
        switch (byteClass(text[pos])) {
            case ByteClass::End:
                out.fault = Scanned::Nul;
                out.at = pos;
                return out;
            case ByteClass::Control:
                forbidden(pos, static_cast<unsigned char>(text[pos]));
                ++pos;
                break;
            case ByteClass::Reference:
                out.plain = false;
                ++pos;
                break;
            case ByteClass::Multi: {
                uint32_t code = 0;
                const size_t length = utf8Sequence(text, pos, code);
                if (length == 0) {
                    out.fault = Scanned::NotUtf8;
                    out.at = pos;
                    return out;
                }
                if (code == 0xFFFE || code == 0xFFFF) forbidden(pos, code);
                if (out.asciiNames && pos >= runEnd) out.asciiNames = !mayBeName(text, pos, runEnd);
                if constexpr (Copied) std::memcpy(copy + pos, text.data() + pos, length);
                pos += length;
                break;
            }
            default:
                ++pos;
                break;
        }
    }
    return out;
}

}  // namespace

Scanned scanBytes(std::string_view text, char* copy) {
    return copy ? scanBytesCopied<true>(text, copy) : scanBytesCopied<false>(text, nullptr);
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the sequence at pos, a byte the writer looks at; faulty when XML cannot carry it.
size_t sequenceAt(std::string_view text, size_t pos, bool& faulty) {
    switch (byteClass(text[pos])) {
        case ByteClass::Reference: {
            const Reference r = referenceAt(text.data() + pos, text.size() - pos);
            faulty = r.kind == Reference::NoCharacter;
            return faulty ? r.length : 1;
        }
        case ByteClass::Multi: {
            uint32_t code = 0;
            const size_t length = utf8Sequence(text, pos, code);
            faulty = length == 0 || !allowedInXml(code);
            return length == 0 ? 1 : length;
        }
        default:  // a control character or NUL
            faulty = true;
            return 1;
    }
}

// Position of the first sequence XML cannot carry, text.size() when none.
size_t firstFault(std::string_view text) {
    for (size_t pos = plainRun(text, 0); pos < text.size();) {
        bool faulty = false;
        const size_t length = sequenceAt(text, pos, faulty);
        if (faulty) return pos;
        pos = plainRun(text, pos + length);
    }
    return text.size();
}

// text well-formed, where first is the first sequence XML cannot carry.
std::string repaired(std::string_view text, size_t first) {
    std::string out;
    out.reserve(text.size() + 16);
    out.append(text.data(), first);
    for (size_t pos = first; pos < text.size();) {
        bool faulty = false;
        const size_t length = sequenceAt(text, pos, faulty);
        if (faulty) {
            out += kReplacement;
        } else {
            out.append(text.data() + pos, length);
        }
        const size_t next = plainRun(text, pos + length);
        out.append(text.data() + pos + length, next - pos - length);
        pos = next;
    }
    return out;
}

}  // namespace

std::string wellFormedText(std::string_view text) {
    const size_t first = firstFault(text);
    return first == text.size() ? std::string(text) : repaired(text, first);
}

std::string takeWellFormed(std::string&& text) {
    const size_t first = firstFault(text);
    return first == text.size() ? std::move(text) : repaired(text, first);
}

}  // namespace xml
