/*
 * Converts text between UTF-8 and the Windows-1252 code page. Bytes 0x80 to 0x9F go through a
 * 32-entry table whose zero entries mark bytes without a character; every other byte equals its
 * code point. Decoding from 1252 raises an error on an unassigned byte. Encoding to 1252 replaces
 * any character outside the code page with '?'.
 */
#include "platform/com/CodePage.h"

#include <cstdint>

#include "platform/com/Error.h"

namespace com {

namespace {

// Code points of 0x80..0x9F; 0 for the five bytes the code page leaves without a character.
constexpr char16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte below 0x80 or from 0xA0 up is assigned; for the bytes in between, the table decides.
bool assigned1252(uint8_t b) { return b < 0x80 || b >= 0xA0 || kHigh1252[b - 0x80] != 0; }

// Next code point of UTF-8 text; a broken sequence yields U+FFFD and skips one byte.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte gives the number of continuation bytes: 110xxxxx means one, 1110xxxx two and
    // 11110xxx three. Anything else, such as a stray continuation byte, is broken.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence that would run past the end of the text is also treated as broken.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one to three continuation
    // bytes. For C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the bad byte is read again as the start of the
            // next sequence.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

uint8_t toWindows1252(uint32_t cp) {
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in 1252. Any other code point
    // is looked up in the table and becomes '?' if it is not found.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh1252[k] == cp) return static_cast<uint8_t>(0x80 + k);
    return '?';
}

}  // namespace

void appendUtf8(std::string& out, uint32_t cp) {
    // Writes one to four bytes depending on the range: 0xE9 is below 0x800 and gives 0xC0 | 3 =
    // C3, then 0x80 | 0x29 = A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Index of the first byte that windows1252ToUtf8 would reject, or npos when every byte is
// assigned, so a caller can check before converting.
size_t firstUnassigned1252(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size(); ++at)
        if (!assigned1252(static_cast<uint8_t>(bytes[at]))) return at;
    return std::string_view::npos;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<uint8_t>(ch);
        // The message names the rejected byte in two hex digits.
        if (!assigned1252(b)) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            throw Error(
                err::TypeMismatch, "com.CodePage",
                std::string("The byte 0x") + kDigits[b >> 4] + kDigits[b & 0xF] + " has no character in Windows-1252");
        }
        // Only the bytes from 0x80 to 0x9F need the table; every other byte is its own code point.
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : b);
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // nextCodePoint moves i past the bytes it consumed. A broken sequence yields U+FFFD, which is
    // then encoded like any other code point.
    for (size_t i = 0; i < text.size();) out += static_cast<char>(toWindows1252(nextCodePoint(text, i)));
    return out;
}

}  // namespace com
