#pragma once

#include <string>

namespace QDV730DTM {

// The text with every "%d" replaced by with.
inline std::string ReplaceMarker(std::string text, const std::string& with) {
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + with.size()))
        text.replace(at, 2, with);
    return text;
}

}  // namespace QDV730DTM
