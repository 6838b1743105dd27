#pragma once
// Documents in code units wider than a byte, as tests write them.

#include <cstddef>
#include <string>
#include <string_view>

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

}  // namespace testsupport
