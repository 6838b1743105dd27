#pragma once
// Windows-1252 <-> UTF-8, as device texts travel and as documents that declare that code page are
// read. Characters without a code become "?".

#include <string>
#include <string_view>

namespace com {

std::string windows1252ToUtf8(std::string_view bytes);
std::string utf8ToWindows1252(std::string_view text);

}  // namespace com
