#pragma once
// Windows-1252 <-> UTF-8, as device texts travel and as documents that declare that code page are
// read. One table serves both ways: the five bytes the code page leaves without a character (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for none, so text holding one is not convertible, and no
// character is written as one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace com {

// Offset of the first byte Windows-1252 gives no character; npos when every byte has one.
size_t firstUnassigned1252(std::string_view bytes);
// The text of Windows-1252 bytes; a byte without a character raises Error 13 (Type mismatch).
std::string windows1252ToUtf8(std::string_view bytes);
// The Windows-1252 bytes of UTF-8 text; a character without a code (and a broken sequence)
// becomes "?".
std::string utf8ToWindows1252(std::string_view text);
// Appends the UTF-8 bytes of the code point cp (at most U+10FFFF).
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace com
