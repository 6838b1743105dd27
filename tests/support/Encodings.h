#pragma once
// Documents in code units wider than a byte, as tests write them.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/com/CodePage.h"

namespace testsupport {

// latin1 (each byte one character, U+0000 to U+00FF) in code units of width bytes, 2 for UTF-16
// and 4 for UTF-32, little- or big-endian; after a byte order mark in the same units when marked.
inline std::string widened(std::string_view latin1, size_t width, bool bigEndian, bool marked) {
    std::string out;
    const auto unit = [&](char32_t c) {
        for (size_t k = 0; k < width; ++k)
            out += static_cast<char>((c >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    };
    if (marked) unit(0xFEFF);
    for (const char c : latin1) unit(static_cast<unsigned char>(c));
    return out;
}

// text in code units of width bytes (2: UTF-16, a character past U+FFFF as a pair of
// surrogates; 4: UTF-32), little- or big-endian, after a byte order mark when marked; width 1: UTF-8.
inline std::string encoded(std::u32string_view text, size_t width, bool bigEndian, bool marked) {
    std::string out;
    const auto unit = [&](char32_t c) {
        for (size_t k = 0; k < width; ++k)
            out += static_cast<char>((c >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    };
    if (marked && width > 1) unit(0xFEFF);
    for (const char32_t c : text) {
        if (width == 1) {
            com::appendUtf8(out, c);
        } else if (width == 2 && c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

}  // namespace testsupport
