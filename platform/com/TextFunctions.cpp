// Character-counted text helpers over UTF-8.

#include "platform/com/CodePage.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantInternal.h"

namespace com {

namespace {

// Continuation bytes match 10xxxxxx; every other byte starts a character, which is how len counts
// characters.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of character n (0-based), or s.size() when the text is shorter.
size_t offsetOf(std::string_view s, int64_t n) {
    // Each step passes one lead byte and its continuations: for "aéb" (bytes a, C3, A9, b), n = 2
    // gives offset 3.
    size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
        --n;
    }
    return i;
}

// Decodes one code point; a malformed byte passes as itself so nothing is lost.
char32_t decode(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length: 0xC0 to 0xDF adds one byte, 0xE0 to 0xEF two, 0xF0 and above
    // three; anything below 0xC0 is taken as a single byte.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFFFFFF;  // truncated sequence
    }
    // 0x3F >> extra keeps the lead byte's payload bits: 5 for a two-byte sequence, 4 for three
    // bytes, 3 for four.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(cc)) {
            ++i;
            return 0xFFFFFFFF;  // marks a malformed byte
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

template <class Map>
std::string mapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        size_t start = i;
        char32_t cp = decode(s, i);
        // A bad sequence copies only its first byte and resumes at the next, so invalid bytes pass
        // through case mapping unchanged.
        if (cp == 0xFFFFFFFF) {
            out += s[start];
            i = start + 1;
            continue;
        }
        appendUtf8(out, map(cp));
    }
    return out;
}

}  // namespace

namespace detail {

char32_t upperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1 lower-case letters sit 32 above their capitals; 0xF7, the division sign, has no
    // case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower as even/odd, with a shift in two runs
        bool oddLower = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower && (c & 1)) return c - 1;
        if (evenLower && !(c & 1)) return c - 1;
        return c;
    }
    // 0x3C2, final sigma, is skipped because 32 below it is not its capital.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic
    // 0x450 to 0x45F map 80 down to 0x400 to 0x40F, the block lowerChar maps back up.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char32_t lowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && !(c & 1)) return c + 1;
        if (oddUpper && (c & 1)) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

}  // namespace detail

int32_t len(std::string_view s) {
    int32_t n = 0;
    for (char c : s)
        if (!isContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

std::string left(std::string_view s, int32_t n) {
    // A negative count raises 5; a count beyond the text returns the whole text.
    if (n < 0) throw Error(err::InvalidProcedureCall);
    return std::string(s.substr(0, offsetOf(s, n)));
}

std::string right(std::string_view s, int32_t n) {
    if (n < 0) throw Error(err::InvalidProcedureCall);
    int32_t total = len(s);
    // When n is at least the character count, the whole text is returned without further offset
    // scanning.
    if (n >= total) return std::string(s);
    return std::string(s.substr(offsetOf(s, total - n)));
}

std::string mid(std::string_view s, int32_t start1, int32_t n) {
    // start1 is 1-based and n = -1 means "to the end": mid("abcd", 3, -1) starts at offset 2 and
    // gives "cd".
    if (start1 < 1 || n < -1) throw Error(err::InvalidProcedureCall);
    size_t from = offsetOf(s, start1 - 1);
    if (n == -1) return std::string(s.substr(from));
    std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, offsetOf(rest, n)));
}

std::string ucase(std::string_view s) { return mapCase(s, detail::upperChar); }

std::string lcase(std::string_view s) { return mapCase(s, detail::lowerChar); }

// Only the space character is trimmed; tabs and other whitespace stay.
std::string trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

}  // namespace com
